#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: once in a
# normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer in a German locale.
# Then the robustness runs in their short form: a kill -9 soak of the store (scripts/soak.py)
# and each fuzz target for a minute (scripts/fuzz.sh); both take a count or a time for long runs.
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
run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCOACHLINE_WERROR=$werror -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== format =="
"$root/scripts/check_format.sh"

echo "== normal build =="
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

echo "== kill -9 soak =="
python3 "$root/scripts/soak.py" --kills 50

echo "== sanitizer build, German locale =="
# Numbers in text must never take the locale's decimal comma: the test programs set the locale
# their environment names.
export LC_ALL=de_DE.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCOACHLINE_SANITIZE=ON -DCOACHLINE_BENCH=OFF

echo "== fuzzing =="
"$root/scripts/fuzz.sh" 60
