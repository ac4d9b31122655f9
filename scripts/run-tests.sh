#!/usr/bin/env bash
# Sets up what is missing, builds the editor twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), and runs every test: all
# of them on the plain build; the unit tests again and a seeded random run of
# the editor on the sanitizer build; then each reader's fuzz target for a
# short time (skipped, with a note, without clang).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$top/scripts/install-deps.sh" --tests

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHESS_TESTS=ON -DTHESS_BENCH=ON >/dev/null
cmake --build "$top/build" -j"$jobs"
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTHESS_SANITIZE=ON -DTHESS_E2E=OFF \
  -DTHESS_SOAK=ON >/dev/null
cmake --build "$top/build-asan" -j"$jobs"

status=0
ctest --test-dir "$top/build" -j"$jobs" --output-on-failure || status=1
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" -j"$jobs" --output-on-failure || status=1
# The random run's seed, actions and screens, to replay it.
grep -h '^soak: ' "$top/build-asan/Testing/Temporary/LastTest.log" 2>/dev/null || true
bash "$top/scripts/run-fuzz.sh" all "${THESS_FUZZ_SECONDS:-30}" || status=1
exit $status
