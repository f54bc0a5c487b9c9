#!/bin/sh
# The real program under Xvfb: first start through the language dialog to the main panel.
exec /usr/bin/python3 "$(dirname "$0")/drive_program.py" "$@"
