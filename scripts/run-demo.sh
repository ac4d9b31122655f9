#!/usr/bin/env bash
# Sets up what is missing, builds the editor and its command-line tools
# (no tests, no benchmarks), writes the demo data set into a new folder of
# its own and starts the editor there on scenario 1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHESS_TESTS=OFF -DTHESS_BENCH=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"

folder=$(mktemp -d "${TMPDIR:-/tmp}/thessedit-demo.XXXXXX")
rmdir "$folder"   # thessdemo makes the folder itself and refuses an existing one
"$top/build/thessdemo" "$folder"
echo "Demo data in $folder"
cd "$folder"
exec "$top/build/thessedit" 1
