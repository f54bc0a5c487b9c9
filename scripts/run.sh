#!/bin/sh
# Installs what is missing, builds, starts the simulated meter on loopback and then the
# program. With --no-meter the program runs alone, for a real meter.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh build
meter_pid=""
if [ "${1:-}" != "--no-meter" ]; then
  /usr/bin/python3 tests/peers/zorvek1_meter.py --host 127.0.0.1 --rtu-tcp 5020 --no-control &
  meter_pid=$!
  trap 'kill $meter_pid 2>/dev/null || true' EXIT INT TERM
  echo "Simulated meter on 127.0.0.1:5020 (RTU frames over TCP), identity 1"
fi
status=0
build/bin/zorvek1 || status=$?
exit $status
