#!/usr/bin/env bash
# Sets up what is missing, builds the editor twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), and runs every test: all
# of them on the plain build; the unit tests again and a seeded random run of
# the editor on the sanitizer build; then each reader's fuzz target for a
# short time (skipped, with a note, without clang). The Debian package is
# built beside the sanitizer build and checked beside the tests
# (tests/package_test.sh). The Windows build is made beside the Linux tests
# and tested under wine beside the fuzzing (scripts/test-windows.sh; its
# clicks are timed, so not while the Linux tests load every core); the
# package's and the Windows build's reports come last.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$top/scripts/install-deps.sh" --tests --windows --wine --package

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHESS_TESTS=ON -DTHESS_BENCH=ON >/dev/null
cmake --build "$top/build" -j"$jobs"

windows_log=$top/build/windows-tests.log
bash "$top/scripts/build-windows.sh" --tests >"$windows_log" 2>&1 &
windows_build=$!
package_log=$top/build/package-tests.log
bash "$top/scripts/package.sh" >"$package_log" 2>&1 &
package_build=$!
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTHESS_SANITIZE=ON -DTHESS_E2E=OFF \
  -DTHESS_SOAK=ON >/dev/null
cmake --build "$top/build-asan" -j"$jobs"

status=0
package=0
wait "$package_build" || package=1
if [ "$package" -eq 0 ]; then
    bash "$top/tests/package_test.sh" "$top"/build-pkg/thessedit_*.deb "$top/build/thessdemo" >>"$package_log" 2>&1 &
    package_test=$!
fi
ctest --test-dir "$top/build" -j"$jobs" --output-on-failure || status=1
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" -j"$jobs" --output-on-failure || status=1
# The random run's seed, actions and screens, to replay it.
grep -h '^soak: ' "$top/build-asan/Testing/Temporary/LastTest.log" 2>/dev/null || true
windows=0
wait "$windows_build" || windows=1
bash "$top/scripts/run-fuzz.sh" all "${THESS_FUZZ_SECONDS:-30}" &
fuzz=$!
[ "$windows" -ne 0 ] || bash "$top/scripts/test-windows.sh" "$top/build" --built >>"$windows_log" 2>&1 || windows=1
wait "$fuzz" || status=1
[ "$package" -ne 0 ] || wait "$package_test" || package=1
echo "--- the Debian package:"
grep -v '^\[ *[0-9]*%\]' "$package_log"
[ "$package" -eq 0 ] || status=1
echo "--- the Windows build under wine:"
grep -v '^\[ *[0-9]*%\]' "$windows_log"
[ "$windows" -eq 0 ] || status=1
exit $status
