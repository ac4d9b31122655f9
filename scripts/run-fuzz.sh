#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (in build-fuzz/) and runs
# one of them, or all, for a number of seconds each:
#
#   bash scripts/run-fuzz.sh TARGET|all SECONDS
#
# TARGET is shapes, equipment, names, map, scenario or text; "all" runs them side
# by side, at most six and no more than there are cores at once. Each starts
# from its seeds (written by the demo writers at build time), the inputs it
# kept from earlier runs (build-fuzz/corpus/TARGET) and the regression inputs
# of the repository (fuzz/regressions/TARGET), which every run replays first.
# A crash, a sanitizer report, a failed check, a leak or an input that takes
# longer than 10 s is a finding: its input lands in build-fuzz/findings/TARGET
# (emptied when the target starts) and the script fails. Without clang and
# libFuzzer it says so and does nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
all_targets=(shapes equipment names map scenario text)

usage() {
    echo "usage: $0 TARGET|all SECONDS   (TARGET: ${all_targets[*]})" >&2
    exit 2
}
[ $# -eq 2 ] || usage
case $1 in
all) targets=("${all_targets[@]}") ;;
shapes | equipment | names | map | scenario | text) targets=("$1") ;;
*) usage ;;
esac
[[ $2 =~ ^[1-9][0-9]*$ ]] || usage
seconds=$2

probe=$(mktemp -d "${TMPDIR:-/tmp}/thess-fuzzprobe.XXXXXX")
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null ||
    ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "Fuzzing skipped: clang++ with libFuzzer is not installed (bash scripts/install-deps.sh --tests installs it)."
    exit 0
fi

cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTHESS_FUZZ=ON -DTHESS_E2E=OFF -DTHESS_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers >"$probe/build.log" 2>&1 || {
    cat "$probe/build.log" >&2
    exit 1
}

run_target() {
    local target=$1
    local corpora=("$build/corpus/$target" "$build/fuzz-seeds/$target")
    [ -d "$top/fuzz/regressions/$target" ] && corpora+=("$top/fuzz/regressions/$target")
    rm -rf "$build/findings/$target"
    mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
    # The readers print their failure messages on standard output: closed.
    UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz-$target" -max_total_time="$seconds" -timeout=10 \
        -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        "${corpora[@]}" >"$build/logs/$target.log" 2>&1
}

stat_of() { sed -n "s/^stat::$2: *//p" "$build/logs/$1.log" | tail -1; }

at_once=$(nproc)
[ "$at_once" -le 6 ] || at_once=6
echo "Fuzzing ${targets[*]} for $seconds s each, $at_once at once"
declare -A pids
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do
        wait -n || true
    done
    run_target "$target" &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    findings=$(find "$build/findings/$target" -type f | wc -l)
    printf '%-10s %8s inputs %6s/s  ' "$target" "$(stat_of "$target" number_of_executed_units)" \
        "$(stat_of "$target" average_exec_per_sec)"
    if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]; then
        echo "no findings"
        continue
    fi
    failed=1
    echo "FINDING (status $status): $(find "$build/findings/$target" -type f | tr '\n' ' ')"
    grep -aE -A30 '^==[0-9]+==|runtime error|deadly signal|Test unit written|ERROR: libFuzzer' \
        "$build/logs/$target.log" | head -60 >&2
    echo "  replay: $build/fuzz-$target FILE" >&2
done
exit $failed
