#!/usr/bin/env bash
# Bounded fuzz run for CI: builds every fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/ and runs each
# one, from its committed seed corpus, for its share of about a minute in all.
# Any finding (crash, sanitizer report, failed property, leak, time-out)
# fails the run and leaves the reproducer named in the output.
#
# Needs clang and libclang-rt-14-dev. Environment:
#   FUZZ_TOTAL_SECONDS   time shared by all targets (default 60)
#   FUZZ_BUILD_DIR       build directory (default build-fuzz)
#   FUZZ_BUILD_JOBS      parallel build jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD_DIR:-build-fuzz}
total=${FUZZ_TOTAL_SECONDS:-60}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZETV4_BUILD_FUZZ=ON -DZETV4_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target zetv4_fuzzers

targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name#fuzz_}")
done
seconds=$(( total / ${#targets[@]} ))
[ "$seconds" -ge 5 ] || seconds=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the committed seeds are only read.
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  log="$work/$target/log"
  echo "fuzz_$target: ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$work/$target/findings/" "$work/$target/corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
  else
    failed+=("$target")
    echo "  FINDING in fuzz_$target:"
    { grep -E -A 25 'ERROR|property failed|runtime error|deadly signal|timeout' "$log" | head -60 | sed "s/^/  /"; } || true
    for finding in "$work/$target/findings"/*; do
      [ -e "$finding" ] || continue
      mkdir -p "$build/findings/$target"
      cp "$finding" "$build/findings/$target/"
      echo "  reproducer: $build/findings/$target/$(basename "$finding")"
      echo "  base64: $( (base64 -w0 "$finding" | head -c 4096) || true)"
    done
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets, no findings"
