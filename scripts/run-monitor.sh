#!/usr/bin/env bash
# Builds the programs and runs the monitor on this desktop (or offscreen when
# there is no display) with a private demo data folder, against the unit
# simulator on a pseudo-terminal playing a few calls (tools/demo/calls.txt):
# no hardware needed. QV_DEMO_ROOT moves the demo folder; QV_DEMO_SCRIPT
# plays another script.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF -DQV_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

demo="${QV_DEMO_ROOT:-$top/build/demo}"
data="$demo/common/Quorvane Software/Quorvane Verasco"
mkdir -p "$data"
export QUORVANE_COMMON_APPDATA="$demo/common"

# The unit on port 1: a Whozz Calling 4/8 with four lines; the dialing
# modem on port 2, sharing line 1.
if [ ! -f "$data/Quorvane.ini" ]; then
  printf '[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\nModemInstalled=1\r\nDialPort=2\r\nDialLine=1\r\n[Network]\r\nDrolm_Attached=1\r\n[Options]\r\nTrayBalloon=1\r\n' \
    >"$data/Quorvane.ini"
fi
# One contact, so the first call is named from the phonebook.
if [ ! -f "$data/contacts.dat" ]; then
  "$build/bin/demo-phonebook" "$data/contacts.dat" First=Petra Last=Lindqvo Phone1=5551234567 \
    "Address=1 Elm Street" City=Springfield State=IL
fi

sim_out="$demo/unit-sim.out"
"$build/bin/unit-sim" --model 4 --lines 4 --script "${QV_DEMO_SCRIPT:-$top/tools/demo/calls.txt}" \
  --log "$demo/unit-bytes.log" >"$sim_out" &
sim=$!
modem_out="$demo/modem-sim.out"
"$build/bin/modem-sim" --log "$demo/modem-bytes.log" >"$modem_out" &
modem=$!
trap 'kill "$sim" "$modem" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s "$sim_out" ] && [ -s "$modem_out" ] && break
  sleep 0.1
done
pty="$(head -n 1 "$sim_out")"
[ -n "$pty" ] || { echo "unit-sim did not start" >&2; exit 1; }
export QUORVANE_COM1="$pty"
modem_pty="$(head -n 1 "$modem_out")"
[ -n "$modem_pty" ] || { echo "modem-sim did not start" >&2; exit 1; }
export QUORVANE_COM2="$modem_pty"
echo "unit simulator on $pty; calls arrive a few seconds after the window opens" >&2
echo "modem simulator on $modem_pty (port 2): dial from the phonebook or the speed dialer (F8)" >&2

[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
"$build/bin/QuorvaneDrolm" "$@"
