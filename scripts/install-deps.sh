#!/usr/bin/env bash
# Installs the Debian packages that are missing for one use, on Debian 12:
#   bash scripts/install-deps.sh run     what the program needs to run
#   bash scripts/install-deps.sh build   that, and what building it needs
#   bash scripts/install-deps.sh test    that, and what the test rings need
#   bash scripts/install-deps.sh lab     what building and a lab session need
# Without an argument it is `test`. Only installing needs root; with nothing
# missing it does nothing.
set -euo pipefail

run_packages=(
  # the window and its X platform plugin, GLib/GIO, SMB, the keyring client
  libqt6widgets6 qt6-qpa-plugins libglib2.0-0 libsmbclient libsecret-1-0
  # network drives are GVfs mounts; the dialog font and the volume table's
  # are Liberation Sans, the face of Arial's metrics;
  # the web interface opens in the default browser
  gvfs gvfs-backends gvfs-fuse fonts-liberation xdg-utils
)
build_packages=(
  cmake ninja-build g++ pkg-config libglib2.0-dev libsmbclient-dev libsecret-1-dev qt6-base-dev libgl-dev
  # the icons from their SVG, the manual pages from their sources, the package,
  # the translations merged into the desktop entry and the metadata
  librsvg2-bin scdoc dpkg-dev file gettext
)
lab_packages=(
  # the lab: namespaces, a display, screenshots
  python3 iproute2 xvfb xauth xdotool x11-utils imagemagick strace
  # network drives in the lab: GVfs on a session bus and a Samba server
  gvfs-daemons dbus fuse3 samba smbclient
  # a keyring for the default administrator password in the lab (it also adds
  # itself to the PAM password stack, which the tests never use)
  gnome-keyring
  # the certificate of the lab's https page
  openssl
)
test_packages=(
  "${lab_packages[@]}"
  # unit and ui rings, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # the layout and lint checks of the sources, the C++ and the Python
  clang-format clang-tidy black flake8
  # a compiler cache kept outside the checkout: a clean clone compiles only what changed
  ccache
  # a screen reader's view of the window: the accessibility bus and its reader
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # a screen reader heard in the lab: Orca speaking through speech-dispatcher
  # and espeak-ng, with a window manager to hand the focus on
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox
  # the validators of the desktop entry, the metadata and the package
  desktop-file-utils appstream appstream-util lintian
  # Japanese, Chinese and Korean fonts, for the windows in those languages, and Qt's own translations
  fonts-vlgothic fonts-wqy-microhei fonts-nanum qt6-translations-l10n
  # the Windows edition: its cross-compiler, wine for its unit ring, nsis for its setup program,
  # osslsigncode and openssl to sign the packages with a throw-away certificate, unzip to read the zip
  g++-mingw-w64-x86-64-posix wine wine64 nsis osslsigncode openssl unzip
)

use=${1:-test}
case $use in
  run) packages=("${run_packages[@]}") ;;
  build) packages=("${run_packages[@]}" "${build_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
  lab) packages=("${run_packages[@]}" "${build_packages[@]}" "${lab_packages[@]}") ;;
  *)
    echo "usage: bash scripts/install-deps.sh run|build|test|lab" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them as root: sudo bash $0 $use" >&2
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
