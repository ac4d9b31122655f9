#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (in build-fuzz/) and runs
# one of them, or all, for a number of seconds each:
#
#   bash scripts/run-fuzz.sh TARGET|all SECONDS
#
# TARGET is one of the targets listed below; "all" runs them side by side,
# no more at once than there are cores. Each starts from its seeds (written
# by the demo writers at build time), the inputs it kept from earlier runs
# (build-fuzz/corpus/TARGET) and the regression inputs of the repository
# (fuzz/regressions/TARGET), which every run replays first. A crash, a
# sanitizer report, a failed check, a leak or an input that takes longer
# than 10 s is a finding: its input lands in build-fuzz/findings/TARGET
# (emptied when the target starts) and the script fails. Without clang and
# libFuzzer it says so and does nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz

# Every target, fuzz-NAME built from fuzz/NAME_fuzz.cpp, with the longest
# input it may try. libFuzzer never makes an input longer than its longest
# seed (and at least 4096 bytes) unless told, so each limit lies past the
# largest file its format allows: the sizes at and beyond a reader's limits
# are tried too. A new target joins with a line here (the script refuses to
# run while a fuzz/*_fuzz.cpp has none).
fuzz_targets=(
    "shapes     1572864"  # one input as all three shape files: 1.5 MiB, past the reader's 1 MiB window
    "equipment  25052"    # 2-byte count and 50-byte records: 501 records, one past the 500 allowed
    "names      24022"    # 2-byte count and 20-byte names: 1201 names, one past the 1200 read
    "map        36000"    # .set length, .set and .stm: a 71 x 54 map takes 34631 bytes
    "scenario   5200"     # map size, 500 layer bits in 63 bytes, a scenario past the 5000-byte refusal
    "text       262144"   # a scenario's text: the largest scenario's is some 140 KiB
    "recovery   58000"    # a version byte and a copy's body: the largest copy takes 57240 bytes
)
declare -A max_len
all_targets=()
for line in "${fuzz_targets[@]}"; do
    read -r name limit <<<"$line"
    all_targets+=("$name")
    max_len[$name]=$limit
done
for source in "$top"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    [ -n "${max_len[$name]:-}" ] || {
        echo "fuzz/${name}_fuzz.cpp has no line in fuzz_targets of $0: give it its longest input there" >&2
        exit 2
    }
done

usage() {
    echo "usage: $0 TARGET|all SECONDS   (TARGET: ${all_targets[*]})" >&2
    exit 2
}
[ $# -eq 2 ] || usage
if [ "$1" = all ]; then
    targets=("${all_targets[@]}")
elif [ -n "${max_len[$1]:-}" ]; then
    targets=("$1")
else
    usage
fi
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

# Every path given to a fuzzer is absolute ($top is): the fuzzers change
# folder at their first input (and make relative paths absolute themselves
# for runs by hand).
run_target() {
    local target=$1
    local corpora=("$build/corpus/$target" "$build/fuzz-seeds/$target")
    [ -d "$top/fuzz/regressions/$target" ] && corpora+=("$top/fuzz/regressions/$target")
    rm -rf "$build/findings/$target"
    mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
    # The readers print their failure messages on standard output: closed.
    UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz-$target" -max_total_time="$seconds" -timeout=10 \
        -max_len="${max_len[$target]}" -close_fd_mask=1 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target/" "${corpora[@]}" >"$build/logs/$target.log" 2>&1
}

stat_of() { sed -n "s/^stat::$2: *//p" "$build/logs/$1.log" | tail -1; }

at_once=$(nproc)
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
    printf '%-10s %8s inputs %6s/s  up to %8s bytes  ' "$target" "$(stat_of "$target" number_of_executed_units)" \
        "$(stat_of "$target" average_exec_per_sec)" "${max_len[$target]}"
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
