#!/usr/bin/env bash
# Renders the SVG sources in this folder into the PNG pictures, the Windows
# icon and the Linux menu icons. Run from anywhere: bash assets/src/render.sh
# The output is reproducible: a second run writes byte-identical files.
set -euo pipefail

src_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets_dir="$(dirname "$src_dir")"
repo_dir="$(dirname "$assets_dir")"
linux_dir="$repo_dir/packaging/linux"

# --- tools -------------------------------------------------------------------
missing=0
need() { # command, Debian package
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "render.sh: '$1' not found; install it with: apt-get install $2" >&2
        missing=1
    fi
}
need rsvg-convert librsvg2-bin
need fc-list fontconfig
# ImageMagick 6 as packaged by Debian; the plain name 'convert' may be
# something else on some machines, so the versioned name is used.
if command -v convert-im6.q16 >/dev/null 2>&1; then
    im=convert-im6.q16
elif command -v magick >/dev/null 2>&1; then
    im=magick
else
    echo "render.sh: ImageMagick not found; install it with: apt-get install imagemagick" >&2
    missing=1
fi
if [ "$missing" = 0 ] && ! fc-list 'Noto Sans CJK SC' | grep -q .; then
    echo "render.sh: font 'Noto Sans CJK SC' not found; install it with: apt-get install fonts-noto-cjk" >&2
    missing=1
fi
[ "$missing" = 0 ] || exit 1

# --- pictures at 1x and 2x ------------------------------------------------------
# name width height (1x pixel size)
pictures=(
    "image_1  400 28"
    "image_2   40 24"
    "image_3   40 24"
    "button_1 121 33"
    "button_2  12 12"
    "button_3  12 12"
    "button_4  12 12"
    "entry_1   67 44"
    "entry_2   67 44"
    "entry_3  396 44"
)

export SOURCE_DATE_EPOCH=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

render() { # svg width height out.png
    rsvg-convert --format=png --width="$2" --height="$3" "$1" --output="$4"
}

for entry in "${pictures[@]}"; do
    read -r name w h <<<"$entry"
    render "$src_dir/$name.svg" "$w" "$h" "$assets_dir/$name.png"
    render "$src_dir/$name.svg" $((w * 2)) $((h * 2)) "$assets_dir/$name@2x.png"
    echo "assets/$name.png (${w}x${h}), assets/$name@2x.png ($((w * 2))x$((h * 2)))"
done

# --- program icon ----------------------------------------------------------------
icon_svg="$src_dir/guanji.svg"
ico_frames=()
for s in 16 24 32 48 64 256; do
    render "$icon_svg" "$s" "$s" "$tmp/icon-$s.png"
    ico_frames+=("$tmp/icon-$s.png")
done
"$im" "${ico_frames[@]}" \
    -define png:exclude-chunks=date,time \
    +set date:create +set date:modify \
    "ICO:$assets_dir/guanji.ico"
echo "assets/guanji.ico (16, 24, 32, 48, 64, 256)"

mkdir -p "$linux_dir"
render "$icon_svg" 256 256 "$linux_dir/shutdown-timer.png"
render "$icon_svg" 48 48 "$linux_dir/shutdown-timer-48.png"
echo "packaging/linux/shutdown-timer.png (256x256), packaging/linux/shutdown-timer-48.png (48x48)"
