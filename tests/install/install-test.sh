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

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
programs="$prefix/lib/quorvane-verasco"
for program in QuorvaneDrolm Reports Wizard; do
  [ -x "$programs/$program" ] || fail "$program not installed"
done
[ -f "$programs/NPA.txt" ] || fail "NPA.txt not beside the programs"
[ -f "$programs/QuorvaneNetwork.so" ] || fail "the network part not beside the programs"
for entry in quorvane-drolm:QuorvaneDrolm quorvane-reports:Reports quorvane-wizard:Wizard; do
  name="${entry%%:*}"
  program="${entry##*:}"
  [ "$(readlink -f "$prefix/bin/$name")" = "$(readlink -f "$programs/$program")" ] || fail "launcher $name"
  desktop="$prefix/share/applications/$name.desktop"
  [ -f "$desktop" ] || fail "$desktop missing"
  # The reports entry starts our own edition, which reads the monitor's paths.
  arguments=""
  [ "$program" = Reports ] && arguments=" h=Quorvane"
  grep -qx "Exec=\"$programs/$program\"$arguments" "$desktop" || fail "$desktop does not start $programs/$program$arguments"
  grep -qx "Icon=$name" "$desktop" || fail "$desktop names another icon"
  grep -qx "Type=Application" "$desktop" || fail "$desktop is not an application entry"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop entries do not validate"
fi

# The reports entry's Exec line run as the desktop runs it, by a user whose
# monitor never stored its paths: a box says where to open Reports from.
exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/quorvane-reports.desktop")"
eval "set -- $exec_line"
mkdir -m 0700 "$work/run" "$work/config"
boxes="$work/boxes.log"
XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  QUORVANE_MSGBOX_LOG="$boxes" "$@" &
reports=$!
for _ in $(seq 100); do
  [ -s "$boxes" ] && break
  kill -0 "$reports" 2>/dev/null || break
  sleep 0.1
done
kill "$reports" 2>/dev/null || true
wait "$reports" 2>/dev/null || true
grep -q $'^Quorvane Verasco\tOK\tInformation\tReports does not know where the call log is yet' "$boxes" ||
  fail "the reports entry did not start the own edition: $(cat "$boxes" 2>/dev/null)"

if [ "$(id -u)" -ne 0 ]; then
  echo "install step: programs and entries installed; the data-folder script needs root, not run"
  exit 0
fi
group=users
getent group "$group" >/dev/null || group="$(id -gn)"
export QUORVANE_COMMON_APPDATA="$work/var"
export QUORVANE_MACHINE_STORE="$work/etc/quorvane/machine-registry.ini"
data="$QUORVANE_COMMON_APPDATA/Quorvane Software/Quorvane Verasco"
if "$source/scripts/install-data-folder.sh" 2>/dev/null; then fail "ran without a group"; fi
"$source/scripts/install-data-folder.sh" "$group" >/dev/null
[ "$(stat -c %a:%G "$data")" = "2775:$group" ] || fail "data folder is $(stat -c %a:%G "$data")"
[ -d "$work/etc/quorvane" ] || fail "machine store folder missing"
key="$work/etc/quorvane/mail-secret.key"
[ "$(stat -c %a:%U:%G:%s "$key")" = "640:root:$group:32" ] || fail "mail key is $(stat -c %a:%U:%G:%s "$key")"
keyBytes="$(od -An -tx1 "$key")"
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
