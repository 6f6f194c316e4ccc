#!/bin/bash
# Installs what building and testing Tovaline needs on Debian 12, where missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev libgtest-dev libgmock-dev libbenchmark-dev
  valgrind gnugo
  xvfb xauth xdotool x11-utils xclip openbox
  clang-14 libclang-rt-14-dev
  libgtk-3-dev fonts-dejavu-core fonts-dejavu-extra desktop-file-utils dpkg-dev file
  time
  librsvg2-bin man-db bash-completion lintian appstream
  libcairo2-dev libfontconfig-dev libpango1.0-dev chromium imagemagick
  poppler-utils fonts-wqy-zenhei
  libopencv-dev python3-opencv libpoppler-cpp-dev libtesseract-dev tesseract-ocr tesseract-ocr-eng
  emscripten python3 zopfli
  libopencv-dev libopencv-contrib-dev python3-opencv python3-numpy
  fonts-dejavu-extra fonts-liberation fonts-freefont-ttf fonts-noto-core fonts-urw-base35
  fonts-lmodern fonts-cmu
  g++-mingw-w64-x86-64-posix googletest wine wine64 nsis zip unzip
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The SGF reader that the tests check our records with.
if [ ! -d tests/readers/node_modules/@sabaki/sgf ]; then
  (cd tests/readers && npm ci --no-audit --no-fund)
fi

# puppeteer-core, which drives Chromium over the page in the web tests.
if [ ! -d web/tests/node_modules/puppeteer-core ]; then
  (cd web/tests && npm ci --no-audit --no-fund)
fi
