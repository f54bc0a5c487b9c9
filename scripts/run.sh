#!/bin/sh
# Installs what is missing, builds the program, starts the simulated meter on loopback and
# then the program. With --no-meter the program runs alone, for a real meter. Only the
# program is built here (the simulated meter is a Python script); scripts/test.sh builds
# the tests and benchmarks too.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
BUILD_TARGETS=zorvek1 scripts/build.sh build
meter_pid=""
if [ "${1:-}" != "--no-meter" ]; then
  /usr/bin/python3 tests/peers/zorvek1_meter.py --host 127.0.0.1 --rtu-tcp 5020 --no-control \
    --file-mode auto --live-jitter &
  meter_pid=$!
  trap 'kill $meter_pid 2>/dev/null || true' EXIT INT TERM
  echo "Simulated meter on 127.0.0.1:5020 (RTU frames over TCP), Modbus address 1"
fi
status=0
build/bin/zorvek1 || status=$?
exit $status
