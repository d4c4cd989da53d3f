#!/usr/bin/env bash
# Builds the programs and runs the monitor on this desktop (or offscreen when
# there is no display) with a private data folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

demo="${QV_DEMO_ROOT:-$top/build/demo}"
mkdir -p "$demo/common/Quorvane Software/Quorvane Verasco"
export QUORVANE_COMMON_APPDATA="$demo/common"
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
exec "$build/bin/QuorvaneDrolm" "$@"
