#!/usr/bin/env bash
# Installs what the configurator needs to build, run and test on Debian 12, when missing.
set -euo pipefail

# clang-format keeps the sources as it writes them (make test checks), clang-tidy serves make tidy;
# iputils-ping, iproute2 and util-linux (setpriv) serve the device echo and its tests;
# qt6-base-private-dev lets the update dialog's test queue input as the desktop does;
# qt6-translations-l10n gives the standard buttons the user's language; librsvg2-bin draws the
# icon's pictures; dpkg-dev and file let CPack find the package's dependencies;
# desktop-file-utils checks the desktop entry; fonts-dejavu-extra holds the narrow face of the
# tables' headers; libarchive-dev writes and reads the configuration archives;
# poppler-utils (pdftotext) lets the tests read the commissioning report back; lintian and
# appstream judge the Debian package and its software-centre metadata;
# gcc-mingw-w64-x86-64-posix builds the tests' stand-in Windows updater, which wine64 and wine run;
# xvfb and xauth give the start-up benchmark an X11 display where there is none.
packages=(cmake ninja-build g++ make qt6-base-dev qt6-base-private-dev libpugixml-dev libexpat1-dev
          libarchive-dev fonts-dejavu-core iputils-ping iproute2 util-linux
          qt6-translations-l10n librsvg2-bin dpkg-dev file desktop-file-utils fonts-dejavu-extra
          poppler-utils)
# Tools that serve checks only, without what they merely recommend (Wine's recommendations alone
# would bring hundreds of megabytes of libraries that a console program never uses).
tools=(clang-format clang-tidy lintian appstream gcc-mingw-w64-x86-64-posix wine64 wine xvfb xauth)

# Installs the missing packages of a list; further arguments go to apt-get install.
install_missing() {
  local -n wanted=$1
  shift
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  if [ -z "${apt_updated:-}" ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    apt_updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$@" "${missing[@]}"
}

install_missing packages
install_missing tools --no-install-recommends
