#!/bin/sh
# Hangs, and forks a child that sleeps: both must be ended. The process ids go
# into the file that CANDIDATE_PIDS names, when it is set and can be written,
# for the test to see; CANDIDATE_TAG, a number such as 0.123, is added to the
# child's sleep so that a test can find it by its command line, where the
# sandbox keeps the file from being written.
sleep 600 "${CANDIDATE_TAG:-0}" &
[ -z "$CANDIDATE_PIDS" ] || echo "$$ $!" >> "$CANDIDATE_PIDS"
while :; do sleep 1; done
