#!/usr/bin/env bash
# Builds the Windows toolkit of the configurator on Debian, from Debian's own packages alone: Qt
# (qtbase) and the libraries the program links (pugixml, expat, libarchive), cross-compiled with
# mingw-w64 from Debian's source packages. What it builds is kept outside the clone, in
# ${FAB_CACHE:-~/.cache/fabricor}/mingw64-qt-<version>-r1/, so that it is built once per machine
# and per version of its sources. Prints the toolkit's folder on its last line.
#
#   scripts/windows-toolkit.sh           builds what is missing, then prints the folder
#   scripts/windows-toolkit.sh --folder  prints the folder it would use, building nothing
#   scripts/windows-toolkit.sh --check   exits 0 when the toolkit is complete, 1 otherwise
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${FAB_CACHE:-$HOME/.cache/fabricor}"
jobs="${JOBS:-2}"

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev libz-mingw-w64-dev cmake ninja-build qt6-base-dev-tools
          qt6-base-dev dpkg-dev perl)

as_root() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "${missing[@]}" >&2
  fi
}

# Source packages need deb-src entries: the same archives as the machine's own deb entries.
source_list=/etc/apt/sources.list.d/fabricor-deb-src.sources
ensure_deb_src() {
  if apt-cache showsrc qtbase-opensource-src 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  local tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$source_list" ] || continue
    # deb822 stanzas: keep those of type deb, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           n = split($0, lines, "\n"); out = ""
           for (i = 1; i <= n; i++) {
             if (lines[i] ~ /^#/) continue
             if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
             out = out lines[i] "\n"
           }
           printf "%s\n", out
         }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/Types: deb-src\nURIs: \1/p' /etc/apt/sources.list |
      awk '/^URIs:/ { split($0, w, " "); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", w[2], w[3];
                      for (i = 4; i <= length(w); i++) printf " %s", w[i]; printf "\n\n" }' >>"$tmp"
  fi
  as_root install -m 0644 "$tmp" "$source_list"
  rm -f "$tmp"
  as_root apt-get update -qq
}

# The versions of a source package that apt knows, the highest first.
source_versions() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u |
    while read -r v; do
      local n=0 w
      for w in $(apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u); do
        dpkg --compare-versions "$w" gt "$v" && n=$((n + 1))
      done
      echo "$n $v"
    done | sort -n | cut -d' ' -f2
}

# The toolkit's folder is keyed by the version of Qt, which takes an hour to build; each library,
# built in a minute, is built into it once for a version that apt knows (a marker file per library
# and version in the folder), so that a new version of its source is built when it comes.
toolkit_key() {
  printf 'mingw64-qt-%s-r1' "$(source_versions qt6-base | head -n1)"
}

libraries=(pugixml expat libarchive)

library_built() { # folder, package
  local v
  for v in $(source_versions "$2"); do
    [ -f "$1/.built-$2-$v" ] && return 0
  done
  return 1
}

toolkit_complete() { # folder
  [ -f "$1/root/lib/cmake/Qt6/Qt6Config.cmake" ] || return 1
  local package
  for package in "${libraries[@]}"; do
    library_built "$1" "$package" || return 1
  done
}

# Fetches and unpacks the source of package into a folder below into: the highest version that the
# archive still serves (a mirror may list a version whose files it no longer has). Prints the
# unpacked source folder; its version is the name of the folder above it.
fetch_source() { # package, folder to unpack into
  local package=$1 v
  for v in $(source_versions "$package"); do
    local into=$2/$v
    if ls -d "$into"/*/ >/dev/null 2>&1; then
      ls -d "$into"/*/ | head -n1
      return
    fi
    mkdir -p "$into"
    if (cd "$into" && apt-get source -qq "$package=$v" >&2) && ls -d "$into"/*/ >/dev/null 2>&1; then
      ls -d "$into"/*/ | head -n1
      return
    fi
    rm -rf "$into"
    echo "The source of $package $v cannot be fetched; trying an older version." >&2
  done
  echo "No version of the source of $package can be fetched." >&2
  return 1
}

main() {
  local mode="${1:-build}"
  if [ "$mode" != "--folder" ] && [ "$mode" != "--check" ]; then
    install_missing "${packages[@]}"
  fi
  ensure_deb_src
  local key folder
  key="$(toolkit_key)"
  folder="$cache_root/$key"
  case "$mode" in
    --folder) echo "$folder"; return ;;
    --check) toolkit_complete "$folder"; return ;;
  esac
  if toolkit_complete "$folder"; then
    echo "$folder"
    return
  fi

  local started=$SECONDS
  mkdir -p "$folder"
  local toolchain="$here/../cmake/mingw64-toolchain.cmake"
  toolchain="$(cd "$(dirname "$toolchain")" && pwd)/$(basename "$toolchain")"
  local prefix="$folder/root"
  local work="$folder/work"
  mkdir -p "$prefix" "$work"

  # Qt: only qtbase, with what the configurator uses. OpenGL, Vulkan, ICU, D-Bus, SQL and OpenSSL
  # are off (Schannel serves TLS on Windows); Debian's source lacks the tablet library.
  if [ ! -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    local qt_src
    qt_src="$(fetch_source qt6-base "$work/qt-src")"
    echo "Building Qt for Windows from $qt_src (this takes about an hour on two cores)" >&2
    cmake -S "$qt_src" -B "$work/qt-build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
      -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
      -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF \
      -DFEATURE_dynamicgl=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
      -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF \
      -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
      -DFEATURE_sql_sqlite=OFF >&2
    nice cmake --build "$work/qt-build" -j "$jobs" >&2
    cmake --install "$work/qt-build" >&2
  fi

  # The C and C++ libraries, each with its own CMake build, each when its version is not built yet.
  build_library() { # package, CMake project folder below the source (or .), cmake options...
    local package=$1 sub=$2
    shift 2
    library_built "$folder" "$package" && return
    local src version
    src="$(fetch_source "$package" "$work/$package-src")"
    version="$(basename "$(dirname "$src")")"
    rm -rf "$work/$package-build"
    cmake -S "$src/$sub" -B "$work/$package-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" "$@" >&2
    nice cmake --build "$work/$package-build" -j "$jobs" >&2
    cmake --install "$work/$package-build" >&2
    rm -f "$folder/.built-$package-"*
    touch "$folder/.built-$package-$version"
  }
  build_library pugixml . -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
  # expat keeps its CMake project one folder down in its Debian source.
  local expat_sub=.
  if ! library_built "$folder" expat; then
    [ -f "$(fetch_source expat "$work/expat-src")/CMakeLists.txt" ] || expat_sub=expat
  fi
  # Debian's patches test XML_DTD as autotools define it (1), which expat's CMake build leaves
  # empty; the program refuses every document type declaration anyway, so DTDs are off.
  build_library expat "$expat_sub" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=ON -DEXPAT_DTD=OFF
  # Debian's zlib for mingw-w64 is a plain DLL: the check that would run a program to find out
  # cannot run here, so its answer is given.
  build_library libarchive . -DZLIB_WINAPI=OFF \
    -DZLIB_WINAPI_WITH_LIB=/usr/x86_64-w64-mingw32/lib/libz.dll.a -DENABLE_TEST=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF \
    -DENABLE_CAT=OFF -DENABLE_UNZIP=OFF -DENABLE_OPENSSL=OFF -DENABLE_LIBXML2=OFF \
    -DENABLE_EXPAT=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF -DENABLE_LZ4=OFF \
    -DENABLE_LIBB2=OFF -DENABLE_CNG=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF

  rm -rf "$work"
  echo "Windows toolkit built in $(((SECONDS - started) / 60)) min" >&2
  echo "$folder"
}

main "$@"
