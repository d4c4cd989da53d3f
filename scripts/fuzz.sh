#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in a build folder of their own and runs each
# for a short while, all at once. Exits non-zero when a target crashed; the
# input that crashed it is kept in <build>/artifacts/<target>/ and belongs,
# once the fault is fixed, beside the target's seeds (tests/data/devices/fuzz-crashes/
# for the record parsers, tests/data/mail/dns/ for the DNS reply reader,
# tests/data/contacts/ for the vCard reader).
# Usage: scripts/fuzz.sh [build folder] [seconds per target]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build-fuzz}"
seconds="${2:-30}"
targets=(fuzz_rochelle fuzz_yes fuzz_tci fuzz_whozz fuzz_ethernet fuzz_dns_reply fuzz_vcard)

# Line tables only (-g1): a crash's stack still names file and line.
CC=clang CXX=clang++ CXXFLAGS="-fsanitize=fuzzer-no-link" \
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 || { tail -n 60 "$build/fuzz-build.log"; exit 1; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  seeds="$top/tests/data/devices"
  run="$seconds"
  # The DNS reply reader is small: a third of the time covers it.
  if [ "$target" = fuzz_dns_reply ]; then seeds="$top/tests/data/mail/dns"; run=$(( (seconds + 2) / 3 )); fi
  # The vCard reader starts from the contacts fixtures, for a third of the time too.
  if [ "$target" = fuzz_vcard ]; then seeds="$top/tests/data/contacts"; run=$(( (seconds + 2) / 3 )); fi
  "$build/bin/$target" -max_total_time="$run" -max_len=4096 -timeout=10 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${targets[$i]} ok"
  else
    echo "fuzz: ${targets[$i]} FAILED, see $build/${targets[$i]}.log and $build/artifacts/${targets[$i]}/"
    tail -n 40 "$build/${targets[$i]}.log"
    status=1
  fi
done
exit $status
