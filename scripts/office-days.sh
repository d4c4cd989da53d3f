#!/usr/bin/env bash
# Plays the office days FIRST to LAST, each seed a day of its own in a test
# process of its own, several at once, against the monitor of the test build;
# ends with "N of M days hold". What a failing day got wrong is printed with
# the path of its whole report (events, ledger, call log, the monitor's
# logs); a day alone (FIRST = LAST) prints its whole report.
#
#   scripts/office-days.sh FIRST LAST [-j JOBS] [--build DIR] [--out DIR]
#
# JOBS defaults to half the processors (at least one): each day runs a
# monitor with the sanitizers, a unit and the day's own process. The build
# (build-test by default) needs the targets office_day_tests, office-unit and
# QuorvaneDrolm. QV_OFFICE_DAY_KEEP=DIR keeps a copy of each day's folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

usage() { echo "usage: $0 FIRST LAST [-j JOBS] [--build DIR] [--out DIR]" >&2; exit 2; }
[ $# -ge 2 ] || usage
first="$1" last="$2"
shift 2
cores="$(nproc)"
jobs=$(( cores / 2 > 0 ? cores / 2 : 1 ))
build="$top/build-test"
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) usage ;;
  esac
done
[[ "$first" =~ ^[0-9]+$ && "$last" =~ ^[0-9]+$ && "$jobs" =~ ^[0-9]+$ && "$jobs" -gt 0 ]] || usage
program="$build/bin/office_day_tests"
if [ ! -x "$program" ] || [ ! -x "$build/bin/office-unit" ] || [ ! -x "$build/bin/QuorvaneDrolm" ]; then
  echo "$0: build first: cmake --build $build --target office_day_tests office-unit QuorvaneDrolm" >&2
  exit 2
fi
out="${out:-$build/office-days}"
mkdir -p "$out"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
export program out

play() {
  local seed="$1"
  rm -f "$out/day-$seed.txt" "$out/day-$seed.status"
  set +e
  QV_OFFICE_DAY_SEED="$seed" timeout 900 "$program" --gtest_filter=OfficeDay.Seed >"$out/day-$seed.txt" 2>&1
  echo $? >"$out/day-$seed.status"
}
export -f play

started=$SECONDS
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'play {}'

held=0 days=0
for seed in $(seq "$first" "$last"); do
  days=$((days + 1))
  report="$out/day-$seed.txt"
  status="$(cat "$out/day-$seed.status" 2>/dev/null || echo '?')"
  headline="$(grep -m1 '^==== day' "$report" || true)"
  if [ "$status" = 0 ] && [[ "$headline" == *": holds,"* ]]; then
    held=$((held + 1))
    echo "$headline"
    continue
  fi
  if [ -z "$headline" ]; then
    reason="$(grep -m1 -E 'Skipped|SKIPPED|Failure|timeout' "$report" || true)"
    echo "==== day $seed: no verdict (status $status) ${reason}  -> $report"
  elif [ "$first" = "$last" ]; then
    sed -n '/^==== day/,/^\[  /p' "$report"
  else
    # The verdict: its findings and anomalies, up to the event list.
    sed -n '/^==== day/,/^---- events/p' "$report" | sed '$d'
    echo "     whole report: $report   alone: $0 $seed $seed"
  fi
done
echo "($((SECONDS - started)) s, -j $jobs)"
echo "$held of $days days hold"
[ "$held" = "$days" ]
