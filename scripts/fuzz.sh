#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# (build-fuzz/, only the libraries they need) and runs each from its seed corpus in tests/fuzz/
# for SECONDS (default 60, as CI runs them), two at a time. A person runs them long:
#   scripts/fuzz.sh 3600                  # an hour each
#   scripts/fuzz.sh 600 font_fuzz         # one target
# FUZZ_SEED fixes the fuzzer's random seed (0, the default, draws one), so that a short run
# repeats what it tried. FUZZ_BUILD names another build folder that already holds a configured
# fuzz build (test.sh passes its sanitizer build, which has them). New inputs gather in
# <build>/corpus/<target>/; a crash is written to <build>/artifacts/ and the script fails. Keep
# such an input as a seed in tests/fuzz/corpus/<target>/ once mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(scene_loader_fuzz asset_fuzz console_fuzz services_file_fuzz audio_decoder_fuzz font_fuzz)
build=${FUZZ_BUILD:-$root/build-fuzz}
seed=${FUZZ_SEED:-0}

if [[ -n "${FUZZ_BUILD:-}" ]]; then
  grep -q '^COACHLINE_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
    { echo "fuzz.sh: $build is no build with COACHLINE_FUZZ=ON" >&2; exit 1; }
else
  # -O1: clang's UBSan cannot build the coroutines at -O0. Line tables and a unity build keep
  # the build short, as in scripts/test.sh.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DCMAKE_UNITY_BUILD=ON \
    -DCOACHLINE_SANITIZE=ON -DCOACHLINE_FUZZ=ON -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
run() {
  local target=$1
  mkdir -p "$build/corpus/$target"
  if "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 -seed="$seed" \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
    echo "$target: clean for ${seconds} s ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$target: FAILED, see $build/$target.log"
    grep -E "ERROR|SUMMARY|Test unit written" "$build/$target.log" | head -5
    return 1
  fi
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  if ((${#pids[@]} == 2)); then
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
