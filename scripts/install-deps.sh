#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: does nothing
# when all packages are already present.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  cmake g++ make ninja-build pkg-config ccache clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # profiling the benchmarks and fuzz harnesses (perf record -g)
  linux-perf
  # packaging (cpack -G DEB: dpkg-shlibdeps, file; the desktop entry's check)
  dpkg-dev file desktop-file-utils
  # scripting
  liblua5.1-0-dev libtolua++5.1-dev lua-cjson-dev lua-socket-dev lua-socket
  lua-filesystem-dev libsqlite3-dev
  # services
  libcurl4-openssl-dev libssl-dev zlib1g-dev libminizip-dev libtinyxml-dev
  # graphics, fonts, images
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  libpng-dev libjpeg-dev libgif-dev libqrencode-dev
  libglew-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  # audio, player window, editor
  libsdl2-dev libsdl2-mixer-dev qt6-base-dev libqt6opengl6-dev qt6-tools-dev
  qt6-tools-dev-tools qt6-l10n-tools xvfb xauth libx11-dev
  # driving the editor under Xvfb by hand (clicks and keys for screenshots)
  xdotool
  # test servers (HTTP, HTTPS with a certificate made by openssl, FTP upload tests)
  python3 python3-pyftpdlib openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
