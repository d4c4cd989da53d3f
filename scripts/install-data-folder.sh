#!/usr/bin/env bash
# Makes the folders the installed programs need, as root:
#   - the all-users data folder
#     "$QUORVANE_COMMON_APPDATA/Quorvane Software/Quorvane Verasco"
#     (root /var/lib/quorvane unless the variable is set), owned by root and
#     the group GROUP, mode 2775: every member of GROUP can add and rewrite
#     the shared files, and files made in it keep that group;
#   - the machine store's folder (the folder of $QUORVANE_MACHINE_STORE,
#     else /etc/quorvane), which only root writes, and in it the key that
#     protects the mail password in the shared settings file,
#     "mail-secret.key": 32 random bytes, root:GROUP, mode 0640, so every
#     member of GROUP can open the password and nobody else can. An
#     existing key is kept (passwords protected with it stay readable).
#   - a receive buffer limit large enough for the bursts of datagrams an
#     Ethernet unit or the office's PCs send (net.core.rmem_max, 8 MiB, in
#     "60-quorvane-verasco.conf" of $QUORVANE_SYSCTL_DIR, else
#     /etc/sysctl.d, applied at once for /etc/sysctl.d): a program without
#     the right to exceed the system's limit gets no more than it, and the
#     system's usual limit holds only about 260 datagrams. A larger limit
#     already set is kept.
# Files already in the data folder (an earlier install's) get the group and
# its read and write bits too. Links are never followed. The desktop's page
# opener (xdg-utils), through which help opens, is installed when missing.
# Usage: scripts/install-data-folder.sh GROUP
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 GROUP   (the group of the users who run the monitor)" >&2
  exit 2
fi
group="$1"
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: must be run as root" >&2
  exit 1
fi
if ! getent group "$group" >/dev/null; then
  echo "$0: no group named '$group' (make it first, e.g. groupadd $group)" >&2
  exit 1
fi

root="${QUORVANE_COMMON_APPDATA:-/var/lib/quorvane}"
data="$root/Quorvane Software/Quorvane Verasco"
store="$(dirname "${QUORVANE_MACHINE_STORE:-/etc/quorvane/machine-registry.ini}")"

for folder in "$root" "$root/Quorvane Software" "$store"; do
  if [ -L "$folder" ]; then echo "$0: $folder is a link; not used" >&2; exit 1; fi
  install -d -m 0755 -o root -g root "$folder"
done
if [ -L "$data" ]; then echo "$0: $data is a link; not used" >&2; exit 1; fi
install -d -m 2775 -o root -g "$group" "$data"
chgrp -hR "$group" "$data"
find -P "$data" -mindepth 1 -type d -exec chmod 2775 {} +
find -P "$data" -type f -exec chmod ug+rw,o-w {} +
key="$store/mail-secret.key"
if [ -L "$key" ]; then echo "$0: $key is a link; not used" >&2; exit 1; fi
if [ ! -e "$key" ]; then
  new="$(mktemp "$store/.mail-secret.XXXXXX")"
  head -c 32 /dev/urandom >"$new"
  chown root:"$group" "$new"
  chmod 0640 "$new"
  mv -T "$new" "$key"
fi
chown root:"$group" "$key"
chmod 0640 "$key"
# The receive buffer the monitor's sockets ask for.
buffer=8388608
sysctlDir="${QUORVANE_SYSCTL_DIR:-/etc/sysctl.d}"
current="$(cat /proc/sys/net/core/rmem_max 2>/dev/null || echo 0)"
if [ "$current" -lt "$buffer" ]; then
  conf="$sysctlDir/60-quorvane-verasco.conf"
  if [ -L "$conf" ]; then echo "$0: $conf is a link; not used" >&2; exit 1; fi
  install -d -m 0755 "$sysctlDir"
  new="$(mktemp "$sysctlDir/.quorvane.XXXXXX")"
  printf '# Bursts of caller-ID datagrams (Quorvane Verasco)\nnet.core.rmem_max = %s\n' "$buffer" >"$new"
  chmod 0644 "$new"
  mv -T "$new" "$conf"
  if [ -z "${QUORVANE_SYSCTL_DIR:-}" ]; then
    sysctl -q -p "$conf" >/dev/null 2>&1 ||
      echo "$0: net.core.rmem_max could not be raised now; it is raised at the next boot" >&2
  fi
fi
echo "data folder:   $data (root:$group, 2775)"
echo "machine store: $store (mail key root:$group, 0640)"

# Help pages open in the desktop's browser through xdg-open.
if ! command -v xdg-open >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdg-utils >/dev/null ||
    echo "$0: xdg-utils could not be installed: help pages will not open" >&2
fi
