#!/usr/bin/env bash
# Runs a command on a busy machine: one process per core (or as many as
# asked) spins in an endless loop while the command runs, and every one of
# them is stopped again, by its process id, however the command ends. The
# command's exit status is the script's.
#
#   bash bench/busy_machine.sh [--spinners N] -- COMMAND [ARGUMENT...]
#
# For trying that the tests do not depend on the machine's speed, e.g.
#   bash bench/busy_machine.sh -- bash scripts/run-tests.sh
set -euo pipefail

spinners=$(nproc)
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
    --spinners) spinners=$2; shift 2 ;;
    *) echo "usage: $0 [--spinners N] -- COMMAND [ARGUMENT...]" >&2; exit 2 ;;
    esac
done
[ "${1:-}" = -- ] && [ $# -ge 2 ] || { echo "usage: $0 [--spinners N] -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift
[[ $spinners =~ ^[0-9]+$ ]] || { echo "--spinners takes a number" >&2; exit 2; }

spinner_pids=()
stop_spinners() {
    local pid
    for pid in "${spinner_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${spinner_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    spinner_pids=()
}
trap stop_spinners EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$spinners"); do
    bash -c 'while :; do :; done' &
    spinner_pids+=($!)
done
echo "busy_machine: $spinners spinning processes (${spinner_pids[*]})" >&2

status=0
"$@" || status=$?
stop_spinners
echo "busy_machine: spinners stopped; the command ended with status $status" >&2
exit $status
