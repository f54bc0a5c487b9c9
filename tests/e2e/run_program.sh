#!/bin/sh
# The real program under Xvfb, driven as an operator would (see drive_program.py).
exec /usr/bin/python3 "$(dirname "$0")/drive_program.py" "$@"
