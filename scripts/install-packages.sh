#!/bin/sh
# Installs the Debian packages the build, the program and the tests need, when missing.
set -eu
packages="build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libpng-dev libgtest-dev
  libbenchmark-dev libmodbus-dev python3 python3-pymodbus python3-serial python3-serial-asyncio xvfb xauth
  python3-xlib imagemagick fonts-dejavu-core
  libxlsxwriter-dev python3-openpyxl unixodbc unixodbc-dev odbcinst libsqliteodbc libcrypt-dev
  p7zip-full tnftp python3-pyftpdlib socat clang libclang-rt-14-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
