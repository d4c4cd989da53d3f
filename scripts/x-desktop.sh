#!/usr/bin/env bash
# Runs a command on a desktop like a user's: a fresh Xvfb (1280x1024, true
# colour) with a window manager (openbox), a notification area (trayer) and
# a compositor (xcompmgr), each started and waited for before the command
# runs. Usage: scripts/x-desktop.sh command [argument...]
# The command sees QV_X_DESKTOP=1, so tests of a window's life know that a
# window manager and a tray host are there and need not skip.
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-display "$@"
fi
shift

helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# True when an X client owns the selection (how a tray host or a
# compositor says it is ready).
selection_owned() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)
EOF
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Waits up to 10 s for a helper to become ready.
wait_for() {
  local what="$1"; shift
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  echo "x-desktop: $what did not come up" >&2
  exit 1
}

openbox --sm-disable >/dev/null 2>&1 &
helpers+=($!)
wait_for "openbox" wm_running

trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
helpers+=($!)
wait_for "trayer" selection_owned _NET_SYSTEM_TRAY_S0

xcompmgr >/dev/null 2>&1 &
helpers+=($!)
wait_for "xcompmgr" selection_owned _NET_WM_CM_S0

status=0
QV_X_DESKTOP=1 "$@" || status=$?
exit $status
