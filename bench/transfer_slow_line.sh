#!/bin/bash
# Sends a database of 3 MB of incompressible bytes through the program's file transfer to a
# loopback FTP server whose data connections carry 12 KB/s, and lists the server's folder
# afterwards: on such a line the transfer takes minutes and must not be cut while it moves.
#
#     bench/transfer_slow_line.sh BUILD_DIR [BYTES_PER_SECOND] [SIZE_BYTES]
set -euo pipefail
build=${1:?build folder}
rate=${2:-12288}
size=${3:-3145728}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/zorvek1-transfer-bench-XXXXXX)
trap '[ -n "${SERVER_PID:-}" ] && kill "$SERVER_PID" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/server" "$work/program"
head -c "$size" /dev/urandom > "$work/program/data.mdb"

coproc SERVER { /usr/bin/python3 "$here/tests/peers/ftp_server.py" "$work/server" zk bench \
  --throttle "$rate"; }
read -r _ port <&"${SERVER[0]}"
read -r ready <&"${SERVER[0]}"
[ "$ready" = READY ] || { echo "the server did not start" >&2; exit 1; }

echo "3 MB database, server at $rate bytes/s each way"
"$build/bin/bench_transfer_slow_line" "$port" zk bench "$work/program" data.mdb || true
echo "server folder:"
ls -l "$work/server"
