#!/usr/bin/env bash
# Installs the distribution packages the build needs; quiet when all are there.
set -euo pipefail
packages=(g++ cmake ninja-build
  qt6-base-dev qt6-svg-dev qt6-webengine-dev qt6-webchannel-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-qpa-plugins libqt6webenginecore6-bin libgl-dev libglx-dev libvulkan-dev fonts-noto-cjk
  clang libclang-rt-dev lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
