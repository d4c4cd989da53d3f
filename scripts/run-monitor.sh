#!/usr/bin/env bash
# Builds the programs and runs the monitor on this desktop (or offscreen when
# there is no display) with a private demo data folder, against the unit
# simulator playing a few calls: no hardware needed.
#   scripts/run-monitor.sh [monitor arguments]
#       a Whozz Calling 4/8 on a pseudo-terminal (tools/demo/calls.txt)
#   scripts/run-monitor.sh --ethernet [monitor arguments]
#       a Whozz Calling 4/8 Ethernet unit on UDP (tools/demo/ethernet-calls.txt),
#       spoken to on this host's loopback addresses only: the unit listens on
#       127.0.0.2 and sends to 127.0.0.1, so nothing reaches the network.
# QV_DEMO_ROOT moves the demo folder; QV_DEMO_SCRIPT plays another script.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"
ethernet=0
if [ "${1:-}" = "--ethernet" ]; then
  ethernet=1
  shift
fi

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ "$ethernet" = 1 ]; then
  demo="${QV_DEMO_ROOT:-$top/build/demo-ethernet}"
else
  demo="${QV_DEMO_ROOT:-$top/build/demo}"
fi
data="$demo/common/Quorvane Software/Quorvane Verasco"
mkdir -p "$data"
export QUORVANE_COMMON_APPDATA="$demo/common"

# The unit: a Whozz Calling 4/8 with four lines, on port 1 or on the network.
if [ ! -f "$data/Quorvane.ini" ]; then
  if [ "$ethernet" = 1 ]; then
    printf '[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8 Ethernet\r\nActiveLines=4\r\n[Options]\r\nTrayBalloon=1\r\n' \
      >"$data/Quorvane.ini"
  else
    printf '[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n[Options]\r\nTrayBalloon=1\r\n' \
      >"$data/Quorvane.ini"
  fi
fi
# One contact, so the first call is named from the phonebook.
if [ ! -f "$data/contacts.dat" ]; then
  "$build/bin/demo-phonebook" "$data/contacts.dat" First=Petra Last=Lindqvo Phone1=5551234567 \
    "Address=1 Elm Street" City=Springfield State=IL
fi

sim_out="$demo/unit-sim.out"
if [ "$ethernet" = 1 ]; then
  "$build/bin/unit-sim" --ethernet --model 4 --lines 4 --unit 0A1B2C --bind 127.0.0.2 --to 127.0.0.1 \
    --broadcast 127.0.0.1 --script "${QV_DEMO_SCRIPT:-$top/tools/demo/ethernet-calls.txt}" \
    --log "$demo/unit-bytes.log" >"$sim_out" &
else
  "$build/bin/unit-sim" --model 4 --lines 4 --script "${QV_DEMO_SCRIPT:-$top/tools/demo/calls.txt}" \
    --log "$demo/unit-bytes.log" >"$sim_out" &
fi
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s "$sim_out" ] && break
  sleep 0.1
done
first="$(head -n 1 "$sim_out")"
[ -n "$first" ] || { echo "unit-sim did not start" >&2; exit 1; }
if [ "$ethernet" = 1 ]; then
  # The monitor's broadcasts go to the simulated unit's address only.
  export QUORVANE_BROADCAST=127.0.0.2
  echo "unit simulator on $first; calls arrive a few seconds after the window opens" >&2
else
  export QUORVANE_COM1="$first"
  echo "unit simulator on $first; calls arrive a few seconds after the window opens" >&2
fi

[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
"$build/bin/QuorvaneDrolm" "$@"
