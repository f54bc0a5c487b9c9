#!/bin/sh
# Times the program's start-up: builds into build/ when needed, then runs bench_startup
# several times (10 unless given) and prints each run and the median.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-10}
scripts/build.sh build >/dev/null
cd build/bin
i=0
: > /tmp/zorvek1-bench-startup.$$
while [ "$i" -lt "$runs" ]; do
  line=$(./bench_startup)
  echo "$line"
  echo "$line" | sed 's/.*after \([0-9.]*\) ms.*/\1/' >> /tmp/zorvek1-bench-startup.$$
  i=$((i + 1))
done
sort -n /tmp/zorvek1-bench-startup.$$ | awk '{ v[NR] = $1 } END { printf "median %.1f ms over %d runs\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), NR }'
rm -f /tmp/zorvek1-bench-startup.$$
