#!/usr/bin/env bash
# The Windows build's tests under wine, against the Linux build in BUILD
# (built before, with its thessedit, thessdemo and tools):
#
#   bash scripts/test-windows.sh BUILD [--built]
#
# Builds the zip (scripts/build-windows.sh --tests; --built: it was just
# built, as scripts/run-tests.sh does beside the Linux tests) and checks
# what it holds (tests/windows_zip_test.py), makes a wine prefix of
# its own in the cache once, and runs, each on its own X screen: the
# start-up failures of the console test replayed with thessedit.exe, the
# editor's session of real clicks against the Linux editor's (pictures and
# saved bytes), and the tools against the Linux tools. Where wine cannot be
# installed the tests are skipped and say so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:?usage: $0 LINUX_BUILD}" && pwd)
windows=$top/build-win64
cache=${THESS_WIN64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/thessedit-win64}

[ "${2:-}" = --built ] || bash "$top/scripts/build-windows.sh" --tests
echo "--- the zip"
zip_failed=0
python3 "$top/tests/windows_zip_test.py" "$windows" || zip_failed=1
if ! command -v wine >/dev/null; then
    echo "SKIPPED: the Windows build's tests under wine need wine, which could not be installed here."
    exit $zip_failed
fi

# No desktop integration, no installers of .NET or HTML engines: a prefix
# for plain Windows programs.
export WINEPREFIX=$cache/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/ready" ]; then
    echo "Making the wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    env -u DISPLAY wineboot -i >/dev/null 2>&1 || { echo "wineboot could not make a prefix" >&2; exit 1; }
    wineserver -w
    touch "$WINEPREFIX/ready"
fi

passed=0
failed=0
run() {
    local name=$1
    shift
    echo "--- wine: $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "wine: $name FAILED"
    fi
}
run "start-up failures on the console" env E2E_WINE=wine bash "$top/tests/e2e/console_failures_e2e.sh" \
    "$windows/thessedit.exe" "$linux/thessdemo"
run "a session of clicks against the Linux editor" bash "$top/tests/e2e/wine_session.sh" \
    "$linux/thessedit" "$linux/thessdemo" "$windows/thessedit.exe"
run "the tools against the Linux tools" bash "$top/tests/e2e/wine_tools.sh" "$linux" "$windows"
echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$zip_failed" -eq 0 ]
