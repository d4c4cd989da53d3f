#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: scripts/test.sh [build folder]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build-test}"
jobs="$(nproc)"

"$top/scripts/install-deps.sh"

# The source tree's test reads the targets from CMake's file API.
mkdir -p "$build/.cmake/api/v1/query" && touch "$build/.cmake/api/v1/query/codemodel-v2"
# Line tables only (-g1): the sanitizers' reports still name file and line,
# and the build, most of all its links, takes a good deal less time.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQV_SANITIZE=ON \
  -DQV_TESTS=ON -DQV_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
# Fuzz targets (built with clang in a build of their own) run briefly, on
# their own: beside them the X tests' programs answer too late.
if [ -x "$top/scripts/fuzz.sh" ]; then
  "$top/scripts/fuzz.sh" "$build-fuzz" || status=$?
fi

# The X tests (CTest label x_desktop, given by qv_add_test's X_DESKTOP)
# draw on a real X server (Xvfb), so the pictures they leave in the build
# folder show what a desktop shows; the caller list's test on X reads back
# from the server what the window put there, so the screen is a true-colour
# one, large enough for the whole window. They run on a desktop like a
# user's (window manager, tray host, compositor), where a window's life
# (hide, restore, focus, fades) shows what offscreen cannot. Under this
# script an X test that finds no such desktop fails (QV_TEST_SCRIPT).
export QV_TEST_SCRIPT=1
# libxkbcommon reads a counted string with strndup, which the strict
# string check of AddressSanitizer takes for an overflow.
(cd "$build" && ASAN_OPTIONS="${ASAN_OPTIONS/:strict_string_checks=1/}" QT_QPA_PLATFORM=xcb \
   "$top/scripts/x-desktop.sh" ctest --output-on-failure -L x_desktop) || status=$?

# The test summary comes last, so it closes the output. Most of a test's
# time is spent waiting for the programs it runs (a monitor's start with its
# splash, a unit's calls on the real clock): the processors are busy for
# about a fifth of it, so twice as many tests as processors run at once.
(cd "$build" && ctest --output-on-failure -j "$((jobs * 2))" -LE x_desktop) || status=$?
exit $status
