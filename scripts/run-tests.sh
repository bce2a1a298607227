#!/usr/bin/env bash
# Runs the whole test suite twice: the normal build, then a build with
# AddressSanitizer + UndefinedBehaviorSanitizer. Any failure or sanitizer report fails.
set -euo pipefail
build=${1:-build}
asan=${2:-build-asan}
jobs=$(nproc 2>/dev/null || echo 2)

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "== tests (release build)"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900)

echo "== tests (address + undefined behaviour sanitizers)"
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DDELVER_SANITIZE=ON -DDELVER_BENCH=OFF >/dev/null
cmake --build "$asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$asan" && ctest --output-on-failure -j "$jobs" --timeout 1800)
echo "== all tests passed"
