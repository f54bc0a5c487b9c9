#!/bin/sh
# Installs what is missing, builds the program, starts the simulated meter on loopback and
# then the program. With --no-meter the program runs alone, for a real meter. Only the
# program is built here (the simulated meter is a Python script); scripts/test.sh builds
# the tests and benchmarks too.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
BUILD_TARGETS=zorvek1 scripts/build.sh build
meter_port=5020
# How long the meter may take to start listening.
meter_wait_tenths=100
meter_pid=""
if [ "${1:-}" != "--no-meter" ]; then
  meter_log=$(mktemp)
  /usr/bin/python3 tests/peers/zorvek1_meter.py --host 127.0.0.1 --rtu-tcp "$meter_port" \
    --no-control --file-mode auto --live-jitter >"$meter_log" 2>&1 &
  meter_pid=$!
  trap 'kill $meter_pid 2>/dev/null || true; rm -f "$meter_log"' EXIT
  trap 'exit 130' INT TERM
  # The meter says READY once it listens. A port another program holds makes it end
  # instead; a program started then would only find no meter, or someone else's.
  tenths=0
  until grep -qx READY "$meter_log"; do
    if ! kill -0 "$meter_pid" 2>/dev/null; then
      if grep -q "Address already in use" "$meter_log"; then
        echo "The simulated meter could not start: port $meter_port on 127.0.0.1 is taken by" \
          "another program. Stop that program, or run with --no-meter for a real meter." >&2
      else
        echo "The simulated meter could not start; it said:" >&2
        tail -n 5 "$meter_log" >&2
      fi
      echo "The program was not started." >&2
      exit 1
    fi
    if [ "$tenths" -ge "$meter_wait_tenths" ]; then
      echo "The simulated meter did not listen on 127.0.0.1:$meter_port within" \
        "$((meter_wait_tenths / 10)) s. The program was not started." >&2
      exit 1
    fi
    sleep 0.1
    tenths=$((tenths + 1))
  done
  echo "Simulated meter on 127.0.0.1:$meter_port (RTU frames over TCP), Modbus address 1"
fi
status=0
build/bin/zorvek1 || status=$?
exit $status
