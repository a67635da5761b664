#!/usr/bin/env bash
# The Windows program, cross-built on Debian with mingw-w64 and the Windows toolkit (Qt, pugixml,
# expat and libarchive built from Debian's sources by scripts/windows-toolkit.sh, built first when
# missing and kept in ~/.cache/fabricor), and its test suite run under Wine.
#
#   scripts/windows.sh package   build/windows/Fabricor-<version>-win64-setup.exe and -win64.zip
#   scripts/windows.sh test      the test suite built for Windows, run under Wine on a virtual X
#                                display (Wine's own prefix in build/windows-test/wine), then the
#                                installer's smoke test (scripts/windows-smoke.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-package}"
jobs="${JOBS:-2}"

# NSIS makes the installer; Wine with a virtual display runs the Windows programs.
tools=(nsis wine64 wine xvfb xauth)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

if ! bash scripts/windows-toolkit.sh --check; then
  echo "The Windows toolkit is not built yet: building it (about an hour on two cores)."
  started=$SECONDS
  bash scripts/windows-toolkit.sh >/dev/null
  echo "The Windows toolkit was built in $(((SECONDS - started) / 60)) min."
fi
toolkit="$(bash scripts/windows-toolkit.sh --folder)/root"

configure() { # build folder, CMake options...
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw64-toolchain.cmake" \
    -DFAB_WINDOWS_TOOLKIT="$toolkit" -DCMAKE_PREFIX_PATH="$toolkit" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "$@"
  cmake --build "$folder" -j "$jobs"
}

case "$mode" in
package)
  configure build/windows -DFAB_TESTS=OFF
  (cd build/windows && cpack -C Release)
  ls -l build/windows/Fabricor-*-win64-setup.exe build/windows/Fabricor-*-win64.zip
  ;;
test)
  export WINEPREFIX="$PWD/build/windows-test/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  configure build/windows-test -DFAB_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh"
  # A prefix of its own, made once and settled (its first start runs on in the background) before
  # the tests start in parallel.
  [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  status=0
  (cd build/windows-test && xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --output-on-failure -j "$jobs") || status=$?
  awk '/^SKIP / { print "  " $0; n++ } END { printf "%d skipped under Wine\n", n }' \
    build/windows-test/Testing/Temporary/LastTest.log
  [ $status -eq 0 ] || exit $status

  # The installer, against the Linux fabricor-cli of the same sources.
  configure build/windows -DFAB_TESTS=OFF
  (cd build/windows && cpack -C Release >/dev/null)
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF >/dev/null
  cmake --build build/release -j "$jobs" --target fabricor-cli
  xvfb-run -a -s "-screen 0 1920x1200x24" bash scripts/windows-smoke.sh "$PWD/build/release/bin/fabricor-cli"
  ;;
*)
  echo "usage: $0 package|test" >&2
  exit 2
  ;;
esac
