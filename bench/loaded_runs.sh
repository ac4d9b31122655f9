#!/usr/bin/env bash
# CI's run on a busy machine, several times in a row: each run takes a fresh
# clone of this repository's checked-out commit and runs .ci/run in it (the
# README's test command) while bench/busy_machine.sh keeps every core busy.
# Prints each run's time and status and what its seeded random run did
# (seed, actions, screens visited); keeps each run's whole output beside its
# clone. Fails when a run fails.
#
#   bash bench/loaded_runs.sh [RUNS] [FOLDER]
#
# RUNS is 3 unless given; the clones go into FOLDER (a new folder under
# /tmp unless given) and stay there for a look afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS] [FOLDER]" >&2; exit 2; }
folder=${2:-$(mktemp -d "${TMPDIR:-/tmp}/thess-loaded.XXXXXX")}
mkdir -p "$folder"
commit=$(git -C "$top" rev-parse HEAD)
echo "loaded runs of $commit in $folder, $(nproc) spinners each"

failed=0
for run in $(seq "$runs"); do
    clone=$folder/run$run
    rm -rf "$clone"
    git clone -q "$top" "$clone"
    git -C "$clone" checkout -q "$commit"
    start=$SECONDS
    status=0
    (cd "$clone" && bash bench/busy_machine.sh -- bash .ci/run) >"$clone.log" 2>&1 || status=$?
    echo "run $run: $((SECONDS - start)) s, status $status"
    grep -E '^soak: ' "$clone.log" | sed 's/^/  /' || true
    grep -E '^[0-9]+% tests passed|^FAIL' "$clone.log" | sed 's/^/  /' || true
    [ "$status" -eq 0 ] || failed=1
done
exit $failed
