#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: once in a
# normal build (gcc) and once under AddressSanitizer + UndefinedBehaviorSanitizer (clang) in a
# German locale. Then the robustness runs in their short form: a kill -9 soak of the store and
# the analytics queue (scripts/soak.py) and each fuzz target for a minute (scripts/fuzz.sh);
# both take a count or a time for long runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

# Both builds merge each library's sources into a few (a unity build; test files stay apart)
# and keep only line tables as debug information, enough for a sanitizer's stack trace: on a
# small machine that cuts the compile time by about half.
build_suite() {  # DIR, cmake options...; $build_nice lowers the build's priority
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCOACHLINE_WERROR=$werror -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
  nice -n "${build_nice:-0}" cmake --build "$dir" -j "$jobs"
}
test_suite() {
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 300
}

echo "== format =="
"$root/scripts/check_format.sh"

echo "== normal build =="
build_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
test_suite "$root/build"

# The soak mostly waits for its kills: it runs beside the sanitizer build, which yields to it.
echo "== kill -9 soak, beside the sanitizer build =="
python3 "$root/scripts/soak.py" --kills 50 >"$root/build/soak.log" 2>&1 &
soak=$!

echo "== sanitizer build, German locale =="
# Numbers in text must never take the locale's decimal comma: the test programs set the locale
# their environment names.
export LC_ALL=de_DE.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One clang build serves the sanitizer suite and the fuzz targets: the libraries compile once,
# with the fuzzer's coverage, and the targets only link. -O1: clang's UBSan cannot build the
# coroutines at -O0.
build_nice=10 build_suite "$root/build-asan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DCOACHLINE_SANITIZE=ON -DCOACHLINE_FUZZ=ON -DCOACHLINE_BENCH=OFF
soaked=0
wait "$soak" || soaked=$?
cat "$root/build/soak.log"
((soaked == 0)) || exit "$soaked"
test_suite "$root/build-asan"

# A fixed seed: the same commit fuzzes the same inputs on every run, so a failure here is one
# the change brought or a machine can repeat; long random runs (scripts/fuzz.sh 3600) explore.
echo "== fuzzing =="
FUZZ_SEED=1 FUZZ_BUILD="$root/build-asan" "$root/scripts/fuzz.sh" 60
