#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the tests and the
# demo need. Does nothing when all of it is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libqt6serialport6 qt6-qpa-plugins qt6-svg-dev libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  xvfb xauth x11-utils fonts-liberation2 libx11-dev libxext-dev
  openbox trayer xcompmgr xdotool wmctrl xdg-utils
  libcups2-dev cups-daemon cups-client poppler-utils
  libssl-dev openssl python3-aiosmtpd dovecot-core dovecot-pop3d dnsmasq-base
  desktop-file-utils
  iproute2 util-linux
  libespeak-ng-dev espeak-ng-data libpulse-dev
  openbox pulseaudio
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
