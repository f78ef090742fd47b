#!/usr/bin/env bash
# Installs a built tree into temporary folders in every way CMake takes a place to install to:
# --prefix, CMAKE_INSTALL_PREFIX and DESTDIR, alone and combined, none of them the prefix the build
# was configured with. Each install must write nothing outside its folder (strace watches every
# file it changes) and give the whole layout there, with the link on the PATH leading to the
# program beside its assets. Then starts the installed program by its bare name. Run it under
# tests/support/with_xvfb.sh.
#   install_test.sh BUILD_FOLDER
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_folder=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

configured_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[[ "$configured_prefix" != "$work"* ]] || fail "the build is configured to install into $work"

# The paths that a command made, wrote, linked, renamed, removed or changed the mode, owner or
# times of, in it and in every process it started, as strace saw each such call succeed.
changed_paths() {
    local traces
    traces=$(mktemp -d "$work/traces.XXXXXX")
    strace -f -ff -z -qq -s 4096 -o "$traces/trace" -e trace=open,openat,openat2,creat,truncate,\
mkdir,mkdirat,mknod,mknodat,symlink,symlinkat,link,linkat,rename,renameat,renameat2,unlink,\
unlinkat,rmdir,chmod,fchmodat,chown,lchown,fchownat,utime,utimes,futimesat,utimensat \
        "$@" > "$traces/output" || fail "'$*' failed: $(cat "$traces/output")"
    # An open that only reads changes nothing; a link's target is no path it changes.
    cat "$traces"/trace.* | awk '
        { call = $0; sub(/\(.*/, "", call) }
        call ~ /^open/ && $0 !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/ { next }
        {
            count = 0; rest = $0
            while (match(rest, /"[^"]*"/)) {
                path[++count] = substr(rest, RSTART + 1, RLENGTH - 2)
                rest = substr(rest, RSTART + RLENGTH)
            }
            for (i = (call ~ /link/ && call !~ /unlink/) ? 2 : 1; i <= count; i++) print path[i]
        }'
    rm -rf "$traces"
}

# Runs one install from inside FOLDER and fails if it changed anything outside it; CMake's own
# list of what it installed, in the build folder, is the one exception.
install_into() {
    local folder=$1 path
    shift
    mkdir -p "$folder"
    while IFS= read -r path; do
        [[ "$path" == /* ]] || path="$folder/$path"
        path=$(realpath -m -s "$path")
        [[ "$path" == "$folder" || "$path" == "$folder"/* || "$path" == "$build/install_manifest.txt" ]] ||
            fail "'$*' changed $path, outside $folder"
    done < <(cd "$folder" && changed_paths "$@")
}

files_in() { find "$1" -maxdepth 1 -type f -printf '%f\n' | sort; }

# The installation under ROOT: the program with its assets in lib/shutdown-timer, a relative link
# to it in bin, and the files that put it in menus, in man and in software centres.
check_layout() {
    local root=$1 link=$1/bin/shutdown-timer file
    local program=$root/lib/shutdown-timer/shutdown-timer
    [[ -L "$link" && "$(readlink "$link")" != /* ]] || fail "$link is no relative link"
    [[ "$(readlink -f "$link")" == "$program" && -x "$program" ]] ||
        fail "$link leads to $(readlink -f "$link"), not to $program"
    diff <(files_in "$source_folder/assets") <(files_in "$root/lib/shutdown-timer/assets") ||
        fail "the assets beside $program differ from the source's"
    for file in share/applications/shutdown-timer.desktop share/icons/hicolor/48x48/apps/shutdown-timer.png \
        share/icons/hicolor/256x256/apps/shutdown-timer.png share/man/man1/shutdown-timer.1.gz \
        share/doc/shutdown-timer/copyright share/doc/shutdown-timer/changelog.gz; do
        [[ -f "$root/$file" ]] || fail "no $root/$file"
    done
    compgen -G "$root/share/metainfo/*.metainfo.xml" > /dev/null || fail "no metadata in $root/share/metainfo"
}

echo "--prefix"
install_into "$work/a" cmake --install "$build" --prefix "$work/a/usr"
check_layout "$work/a/usr"

echo "CMAKE_INSTALL_PREFIX"
install_into "$work/b" cmake -DCMAKE_INSTALL_PREFIX="$work/b/usr" -P "$build/cmake_install.cmake"
check_layout "$work/b/usr"

echo "DESTDIR with the configured prefix $configured_prefix"
install_into "$work/c" env DESTDIR="$work/c/stage" cmake --install "$build"
check_layout "$work/c/stage$configured_prefix"

echo "DESTDIR with --prefix"
install_into "$work/d" env DESTDIR="$work/d/stage" cmake --install "$build" --prefix /opt/shutdown-timer
check_layout "$work/d/stage/opt/shutdown-timer"

echo "DESTDIR with CMAKE_INSTALL_PREFIX"
install_into "$work/e" env DESTDIR="$work/e/stage" \
    cmake -DCMAKE_INSTALL_PREFIX=/opt/shutdown-timer -P "$build/cmake_install.cmake"
check_layout "$work/e/stage/opt/shutdown-timer"

echo "The program installed with --prefix, started by its bare name"
bash "$here/../support/start_by_name.sh" "$work/a/usr/bin"
echo "PASS"
