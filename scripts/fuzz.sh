#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ (or the folder given) and runs each for a few seconds on its committed
# seeds. FUZZ_SECONDS changes the time per target; a finding fails the script.
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-8}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$dir" -j"$(nproc)" --target fuzz_all
for target in "$dir"/bin/*_fuzz; do
  name=$(basename "$target" _fuzz)
  work="$dir/corpus/$name"
  mkdir -p "$work" "$dir/findings"
  echo "fuzzing $name for ${seconds}s"
  log="$dir/$name.log"
  # The committed seeds stay as they are; what the run adds goes to its own folder. Slow
  # inputs (a whole CZ2000 bus, long ini files) are picked less often, so the short run
  # still gets through many inputs.
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -entropic_scale_per_exec_time=1 \
    -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name found a fault; its input is in $dir/findings/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$log" || true
done
