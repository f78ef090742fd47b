#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and running the program need, and with
# --test, --bench or --clang what the tests, the benchmarks or the sanitizer and fuzz builds need;
# nothing when they are all there already.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-noto-cjk
)
# Each option adds what one more kind of run needs.
for option in "$@"; do
    case "$option" in
    # doctest for the core's tables; unicode-data and python3 to check the generated Unicode table.
    --test) packages+=(xvfb xauth xdotool doctest-dev unicode-data python3) ;;
    --bench) packages+=(xvfb xdotool libxcb1-dev libxcb-damage0-dev) ;;
    # Clang with its sanitizer and libFuzzer runtimes, and the symbolizer for their reports.
    --clang) packages+=(clang libclang-rt-dev llvm) ;;
    *)
        echo "Unknown option '$option': use --test, --bench or --clang." >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
# Waits for another install that holds the package manager's lock instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock_wait[@]}" update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
