#!/usr/bin/env bash
# Installs the Debian packages the build and the test rings need, when any is
# missing. Run as root on Debian 12.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config libglib2.0-dev libsmbclient-dev libsecret-1-dev qt6-base-dev libgl-dev
  # the window's dialog font (Arial's metrics) and a display for the lab
  fonts-liberation xvfb xauth xdotool x11-utils imagemagick
  # tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3 iproute2 clang libclang-rt-14-dev
  # the Windows edition: its cross-compiler, and wine for its unit ring
  g++-mingw-w64-x86-64-posix wine wine64
  # network drives: GVfs on a session bus, and a Samba server for the lab
  gvfs gvfs-backends gvfs-fuse gvfs-daemons dbus fuse3 samba smbclient
  # a keyring for the default administrator password in the lab (it also adds
  # itself to the PAM password stack, which the tests never use)
  gnome-keyring
  # the system's URL opener, where the web interface goes without a default browser
  xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi

# Samba's packages would start smbd and nmbd, and nmbd broadcasts on every
# interface: while installing, no service may start.
policy=/usr/sbin/policy-rc.d
made_policy=
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod 755 "$policy"
  made_policy=1
fi
trap '[[ -n $made_policy ]] && rm -f "$policy"' EXIT

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
