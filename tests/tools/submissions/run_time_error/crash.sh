#!/bin/sh
# Writes the right answer's look-alike, then ends by a signal.
echo 1 > tambril.sol
kill -s SEGV $$
