#!/bin/bash
# Builds wxWidgets for 64-bit Windows (the MSW port, static, base and core
# only) from Debian's source package with the project's mingw toolchain, into
# a cache folder outside the tree, and prints that folder. A folder already
# built with the same version and options is reused as it is.
#
# The source comes from a deb-src line in a sources list of its own, with apt
# state and cache folders of their own: the machine's apt setup is left as it
# was. Debian's +dfsg source has no bundled zlib, libpng, expat, libjpeg or
# libtiff; the window needs none of them (its icon is an XPM, the board is
# drawn by GDI+), so they are off, with what wx's checks tie to them.
#
# usage: build_wxmsw.sh [JOBS]     (the prefix on standard output)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
version=3.2.2+dfsg-2
suite=bookworm
mirror=${TOVALINE_DEBIAN_MIRROR:-http://deb.debian.org/debian}

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DwxBUILD_SHARED=OFF -DwxBUILD_MONOLITHIC=OFF
  -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF -DwxBUILD_DEMOS=OFF -DwxBUILD_BENCHMARKS=OFF
  -DwxBUILD_PRECOMP=OFF -DwxBUILD_INSTALL=ON
  -DwxUSE_ZLIB=OFF -DwxUSE_LIBPNG=OFF -DwxUSE_LIBJPEG=OFF -DwxUSE_LIBTIFF=OFF
  -DwxUSE_EXPAT=OFF -DwxUSE_NANOSVG=OFF -DwxUSE_LIBLZMA=OFF -DwxUSE_REGEX=OFF
  -DwxUSE_XML=OFF -DwxUSE_XRC=OFF -DwxUSE_HTML=OFF -DwxUSE_WXHTML_HELP=OFF
  -DwxUSE_ARTPROVIDER_TANGO=OFF -DwxUSE_SVG=OFF -DwxUSE_ZIPSTREAM=OFF -DwxUSE_FS_ZIP=OFF
  -DwxUSE_AUI=OFF -DwxUSE_PROPGRID=OFF -DwxUSE_RIBBON=OFF -DwxUSE_RICHTEXT=OFF
  -DwxUSE_STC=OFF -DwxUSE_WEBVIEW=OFF -DwxUSE_MEDIACTRL=OFF -DwxUSE_OPENGL=OFF
  -DwxUSE_SOCKETS=OFF -DwxUSE_PROTOCOL=OFF -DwxUSE_URL=OFF -DwxUSE_FS_INET=OFF
  -DwxUSE_SOUND=OFF -DwxUSE_WEBREQUEST=OFF -DwxUSE_SECRETSTORE=OFF -DwxUSE_LIBSDL=OFF
)
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
key=$(printf '%s\n' "$version" "${options[@]}" | cat - "$toolchain" | sha256sum | cut -c1-12)
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/tovaline/wxmsw-${version%%+*}-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
  >"$work/apt/sources.list"
apt_options=(
  -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
  -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)"
)
echo "fetching wxwidgets3.2 $version" >&2
apt-get -q "${apt_options[@]}" update >&2
(cd "$work/src" && apt-get -q "${apt_options[@]}" source --download-only "wxwidgets3.2=$version" >&2 &&
  dpkg-source --no-check -x ./*.dsc wx >&2)

echo "building wxMSW into $prefix" >&2
start=$(date +%s)
rm -rf "$prefix"
# The compiler caches that the project's builds use serve this one too.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$work/src/wx" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" "${options[@]}" >&2
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
echo "wxMSW built in $(($(date +%s) - start)) s: $(du -sh "$prefix" | cut -f1)" >&2
echo "$prefix"
