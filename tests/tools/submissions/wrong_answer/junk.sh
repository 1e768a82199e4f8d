#!/bin/sh
# Wrong: binary junk on standard output, and a control sequence, then a number.
printf '\000\377\033[31m\n5\n'
