#!/bin/sh
# Hangs, and forks a child that sleeps: both must be ended. The process ids go
# into the file that CANDIDATE_PIDS names, when it is set, for the test to see.
sleep 600 &
[ -z "$CANDIDATE_PIDS" ] || echo "$$ $!" >> "$CANDIDATE_PIDS"
while :; do sleep 1; done
