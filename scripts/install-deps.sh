#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building, running and testing the program need,
# and nothing when they are all there already.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-noto-cjk
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(xvfb xauth xdotool)
elif [[ "${1:-}" == "--bench" ]]; then
    packages+=(xvfb xdotool libxcb1-dev libxcb-damage0-dev)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
