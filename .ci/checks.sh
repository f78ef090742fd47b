#!/usr/bin/env bash
# The checks that CI (.ci/run) runs on one Debian release, with stand-ins for the system's shutdown
# commands first on PATH, so that nothing a test does can power the machine off:
#   .ci/checks.sh all     # the format check, the full test run, the same under sanitizers, a short
#                         # fuzz run, the README's first command, the package and the release
#   .ci/checks.sh tests   # the format check, the README's test command and the same tests under
#                         # sanitizers (another release's tree)
# The full test run holds the tests against the real session managers and notification servers
# (CTest's label real_desktop), each fenced in a mount namespace of its own with stand-ins over
# every absolute shutdown path (tests/support/fenced_desktop.sh); they need root, as here.
# CI_STAND_INS names the folder for the stand-ins, a fresh one when unset; its calls.log is what
# they were asked, and must stay empty.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
which=${1:-all}
[[ "$which" == all || "$which" == tests ]] || { echo "Use: $0 [all|tests]" >&2; exit 2; }
source "$root/tests/support/stand_ins.sh"
stubs=${CI_STAND_INS:-$(mktemp -d)}
mkdir -p "$stubs"
export SHUTDOWN_STUB_LOG="$stubs/calls.log"

# At the end, passed or not: every test that starts the program brings its own stand-ins, so a
# call that reached these escaped them, and fails the run.
finish() {
    local status=$?
    if [[ -s "$SHUTDOWN_STUB_LOG" ]]; then
        echo "A shutdown command escaped the tests' own stand-ins:" >&2
        cat "$SHUTDOWN_STUB_LOG" >&2
        status=1
    fi
    [[ -n "${CI_STAND_INS:-}" ]] || rm -rf "$stubs"
    exit "$status"
}
trap finish EXIT
make_stand_ins "$stubs" "$SHUTDOWN_STUB_LOG"
export PATH="$stubs:$PATH"
check_stand_ins "$stubs"
# The Windows tests run under Wine. The program starts the command processor in the system folder,
# where the tests' prefix holds their stand-in shutdown.exe; a command processor started anywhere
# else would look in its own current folder first, then along the PATH, which WINEPATH begins with
# this recording stand-in.
printf '@echo shutdown.bat %%*>> "%s"\r\n' "Z:${SHUTDOWN_STUB_LOG//\//\\}" > "$stubs/shutdown.bat"
export WINEPATH="Z:${stubs//\//\\}"

# The sources as .clang-format has them, checked first: it takes seconds.
"$root/scripts/check-format.sh"
"$root/scripts/test.sh"
# The same tests under AddressSanitizer with UndefinedBehaviorSanitizer, the threaded ones under
# ThreadSanitizer: each release's Qt has leaks of its own to tell apart (lsan_suppressions.txt).
"$root/scripts/sanitize.sh"
[[ "$which" == tests ]] && exit 0
# Then the README's first command in a fresh clone, with the tests' doctest, Python, Wine and Xvfb
# hidden: scripts/run.sh builds the program alone, its window appears and closes (about 10 s).
"$root/scripts/check-run.sh"
# A minute of fuzzing what users type.
"$root/fuzz/run.sh" 60
# The Debian package: lintian, the metadata validators, a real install, start and purge.
"$root/scripts/check-package.sh"
# The release, made once: the files in dist/ match their checksums, and the exe that the zip
# ships is the very one the Windows tests ran.
"$root/scripts/release.sh"
(cd "$root/dist" && sha256sum --check --strict SHA256SUMS)
unzip -p "$root"/dist/shutdown-timer-*-windows-x64.zip shutdown-timer/shutdown-timer.exe |
    cmp - "${WINDOWS_BUILD_DIR:-$root/build-test-windows}/shutdown-timer.exe"
