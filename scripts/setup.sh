#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libgl-dev libimgui-dev libstb-dev fonts-dejavu-core
  xvfb libgl1-mesa-dri
  dpkg-dev file
  faketime  # a test runs the game with the device clock set forward
  clang libclang-rt-14-dev  # the fuzz preset: clang with its libFuzzer and sanitizer runtimes
  bc time  # bench/hunt_view_fps.sh times the window
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
