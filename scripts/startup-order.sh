#!/usr/bin/env bash
# Writes monitor/program/StartupOrder.txt: the functions of the monitor that
# run from its start through the demo's calls (tools/demo/calls.txt: a
# contact's call, an unknown caller, a ring nobody answers, an outgoing
# call), once naming callers from the phonebook and once from a contacts
# folder, as callgrind sees them on an X display of their own. The linker
# puts these functions together at the front of the program
# (monitor/program/CMakeLists.txt), so a start maps only the pages of code
# it runs. Run it again after changing the start or the call pipeline: a
# function it does not list still works, it only sits elsewhere.
#   scripts/startup-order.sh [build folder]     (default build-rel; Release, with unit-sim)
# Needs valgrind, Xvfb and python3.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build-rel}" && pwd)"
order="$top/monitor/program/StartupOrder.txt"
tmp="$(mktemp -d /tmp/qv-startup-order-XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# A display of its own.
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=":$(cat "$tmp/display")"

# One profile: the office's settings add the lines given.
profile() {
  local name="$1" settings="$2" root="$tmp/$1"
  local data="$root/common/Quorvane Software/Quorvane Verasco"
  mkdir -p "$data" "$root"/{home,data/contacts,config,run}
  chmod 700 "$root/run"
  printf '[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n%b' \
    "$settings" >"$data/Quorvane.ini"
  "$build/bin/demo-phonebook" "$data/contacts.dat" First=Petra Last=Lindqvo Phone1=5551234567 >/dev/null
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Petra Lindqvo\r\nTEL;TYPE=WORK:(555) 123-4567\r\nEND:VCARD\r\n' \
    >"$root/data/contacts/petra.vcf"
  cp "$top/tests/data/calls/CallLogs.txt" "$data/CallLogs.txt"

  # Under callgrind the unit's start takes longer than the script's wait for
  # the clock allows: the unit answers the monitor for a while first, and
  # the wait then finds the clock command among all it received.
  { echo "delay 30000"; grep -v '^wait \\r$' "$top/tools/demo/calls.txt"; } >"$root/calls.txt"
  coproc sim { exec "$build/bin/unit-sim" --model 4 --lines 4 --script "$root/calls.txt" --exit-after-script; }
  local simPid=$sim_PID
  pids+=("$simPid")
  local pty
  read -r pty <&"${sim[0]}"
  env -i PATH=/usr/bin:/bin DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$root/home" \
    QUORVANE_COMMON_APPDATA="$root/common" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
    XDG_RUNTIME_DIR="$root/run" QUORVANE_MSGBOX_LOG="$root/boxes.log" QUORVANE_COM1="$pty" \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$root/callgrind.out" \
    "$build/bin/QuorvaneDrolm" >/dev/null 2>&1 &
  local monitor=$!
  pids+=("$monitor")
  # The unit ends with its script; the monitor then has a moment to draw.
  wait "$simPid" || true
  sleep 10
  kill -TERM "$monitor"
  wait "$monitor" || true
  echo "$name: $(grep -c . "$data/CallLogs.txt") lines in the call log" >&2
}

profile phonebook ''
profile contacts '[PhoneBook]\r\nUseOutLook=1\r\n'

# Every function of the program's own file that ran or was called, by its
# symbol name, in the order first seen.
python3 - "$tmp"/*/callgrind.out* >"$order" <<'EOF'
import re, sys
seen, names = set(), []
for path in sys.argv[1:]:
    objects, functions = {}, {}
    current, callee = "", None
    for line in open(path, errors="replace"):
        m = re.match(r"^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        kind, key, text = m.groups()
        table = objects if kind.endswith("ob") else functions
        if text is not None:
            table[key] = text
        name = table.get(key, "")
        if kind == "ob":
            current, callee = name, None
        elif kind == "cob":
            callee = name
        else:
            # A called function lives in the object named just before it,
            # else in the caller's.
            where = (callee if callee is not None else current) if kind == "cfn" else current
            callee = None
            if where.endswith("/QuorvaneDrolm") and name and name not in seen:
                seen.add(name)
                names.append(name)
print("\n".join(names))
EOF
echo "$(grep -c . "$order") functions in $order" >&2
