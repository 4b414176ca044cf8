#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: once in a
# normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCOACHLINE_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== format =="
"$root/scripts/check_format.sh"

echo "== normal build =="
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== sanitizer build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCOACHLINE_SANITIZE=ON -DCOACHLINE_BENCH=OFF
