#!/usr/bin/env bash
# The install step as an administrator runs it: `cmake --install` into a
# fresh prefix, then the data-folder script (as root) on a fresh root.
# Usage: install-test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A prefix with a blank, quotes, a dollar and a percent sign, as a path may
# hold (CMake's install step itself takes a backslash for a separator).
prefix="$work/pre fix's \"q\" \$HOME 100%"

# The arguments a desktop runs for an entry's Exec line, one a line: the
# value's escapes undone first (\\ a backslash), then its quoting (inside
# double quotes a backslash escapes ", `, $ and itself), "%%" a "%".
exec_arguments() {
  python3 - "$1" <<'PYTHON'
import sys
line, value, i = sys.argv[1], "", 0
escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
while i < len(line):
    if line[i] == "\\" and line[i + 1:i + 2] in escapes:
        value += escapes[line[i + 1]]
        i += 2
    else:
        value += line[i]
        i += 1
arguments, current, i = [], None, 0
while i < len(value):
    c = value[i]
    if c == '"':
        current, i = current or "", i + 1
        while value[i] != '"':
            if value[i] == "\\" and value[i + 1] in '"`$\\':
                i += 1
            elif value[i] in '"`$\\':
                sys.exit("unescaped " + value[i] + " inside quotes")
            current, i = current + value[i], i + 1
        i += 1
    elif c == " ":
        if current is not None:
            arguments.append(current)
        current, i = None, i + 1
    else:
        if c in "\\\"'`$<>~|&;*?#()":
            sys.exit("reserved " + c + " outside quotes")
        current, i = (current or "") + c, i + 1
if current is not None:
    arguments.append(current)
for argument in arguments:
    if "%" in argument.replace("%%", ""):
        sys.exit("a field code in " + argument)
    print(argument.replace("%%", "%"))
PYTHON
}
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
programs="$prefix/lib/quorvane-verasco"
for program in QuorvaneDrolm Reports Wizard; do
  [ -x "$programs/$program" ] || fail "$program not installed"
done
[ -f "$programs/NPA.txt" ] || fail "NPA.txt not beside the programs"
[ -f "$programs/QuorvaneNetwork.so" ] || fail "the network part not beside the programs"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop entries do not validate"
fi
for entry in quorvane-drolm:QuorvaneDrolm quorvane-reports:Reports quorvane-wizard:Wizard; do
  name="${entry%%:*}"
  program="${entry##*:}"
  if [ "$program" = Reports ]; then
    # A script of its own that starts the own edition (see below).
    [ -x "$prefix/bin/$name" ] && [ ! -L "$prefix/bin/$name" ] || fail "launcher $name is no script"
  else
    [ "$(readlink -f "$prefix/bin/$name")" = "$(readlink -f "$programs/$program")" ] || fail "launcher $name"
  fi
  desktop="$prefix/share/applications/$name.desktop"
  [ -f "$desktop" ] || fail "$desktop missing"
  # The reports entry starts our own edition, which reads the monitor's paths.
  arguments=""
  [ "$program" = Reports ] && arguments=" h=Quorvane"
  exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
  [ "$(exec_arguments "$exec_line" | tr '\n' ' ')" = "$programs/$program$arguments " ] ||
    fail "$desktop does not start $programs/$program$arguments: Exec=$exec_line"
  grep -qx "Icon=$name" "$desktop" || fail "$desktop names another icon"
  grep -qx "Type=Application" "$desktop" || fail "$desktop is not an application entry"
done

# Runs a command line as a user whose monitor never stored its paths: the
# own edition says in a box where to open Reports from (the other firm's
# edition says nothing and finds no call log). Usage: starts_own_edition
# NAME COMMAND [ARGUMENT...]
starts_own_edition() {
  local name="$1"
  shift
  mkdir -m 0700 "$work/run-$name" "$work/config-$name"
  local boxes="$work/boxes-$name.log"
  XDG_RUNTIME_DIR="$work/run-$name" XDG_CONFIG_HOME="$work/config-$name" QT_QPA_PLATFORM=offscreen \
    QUORVANE_MSGBOX_LOG="$boxes" "$@" &
  local reports=$!
  # Up to 30 s: a program built with the sanitizers starts slowly on a
  # busy machine.
  for _ in $(seq 300); do
    [ -s "$boxes" ] && break
    kill -0 "$reports" 2>/dev/null || break
    sleep 0.1
  done
  kill "$reports" 2>/dev/null || true
  wait "$reports" 2>/dev/null || true
  grep -q $'^Quorvane Verasco\tOK\tInformation\tReports does not know where the call log is yet' "$boxes" ||
    fail "$name did not start the own edition: $(cat "$boxes" 2>/dev/null)"
}

# The reports entry's Exec line run as the desktop runs it, and the
# terminal command with no argument.
exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/quorvane-reports.desktop")"
mapfile -t entry_arguments < <(exec_arguments "$exec_line")
starts_own_edition entry "${entry_arguments[@]}"
starts_own_edition command "$prefix/bin/quorvane-reports"

if [ "$(id -u)" -ne 0 ]; then
  echo "install step: programs and entries installed; the data-folder script needs root, not run"
  exit 0
fi
group=users
getent group "$group" >/dev/null || group="$(id -gn)"
export QUORVANE_COMMON_APPDATA="$work/var"
export QUORVANE_MACHINE_STORE="$work/etc/quorvane/machine-registry.ini"
export QUORVANE_SYSCTL_DIR="$work/etc/sysctl.d"
data="$QUORVANE_COMMON_APPDATA/Quorvane Software/Quorvane Verasco"
if "$source/scripts/install-data-folder.sh" 2>/dev/null; then fail "ran without a group"; fi
"$source/scripts/install-data-folder.sh" "$group" >/dev/null
[ "$(stat -c %a:%G "$data")" = "2775:$group" ] || fail "data folder is $(stat -c %a:%G "$data")"
[ -d "$work/etc/quorvane" ] || fail "machine store folder missing"
key="$work/etc/quorvane/mail-secret.key"
[ "$(stat -c %a:%U:%G:%s "$key")" = "640:root:$group:32" ] || fail "mail key is $(stat -c %a:%U:%G:%s "$key")"
keyBytes="$(od -An -tx1 "$key")"
limit="$(cat /proc/sys/net/core/rmem_max)"
if [ "$limit" -lt 8388608 ]; then
  grep -qx 'net.core.rmem_max = 8388608' "$QUORVANE_SYSCTL_DIR/60-quorvane-verasco.conf" ||
    fail "no receive buffer limit for the datagram bursts"
fi
# A second run over an older install's files makes them shared too, and
# leaves a link's target alone.
printf 'x' >"$data/CallLogs.txt"
chmod 0644 "$data/CallLogs.txt"
printf 'mine' >"$work/victim"
chmod 0600 "$work/victim"
ln -s "$work/victim" "$data/ErrorLog.txt"
"$source/scripts/install-data-folder.sh" "$group" >/dev/null
[ "$(stat -c %a:%G "$data/CallLogs.txt")" = "664:$group" ] || fail "older file is $(stat -c %a:%G "$data/CallLogs.txt")"
[ "$(stat -c %a:%G "$work/victim")" = "600:root" ] || fail "a link's target was changed"
[ "$(od -An -tx1 "$key")" = "$keyBytes" ] || fail "a second run replaced the mail key"
echo "install step: programs, entries and data folder in place"
