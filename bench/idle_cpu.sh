#!/usr/bin/env bash
# Measures the processor time an idle editor uses: starts thessedit with the
# largest data set on a virtual X screen, makes one edit (a victory hex), so
# that there are unsaved edits and a recovery copy, leaves it alone on its
# main screen and then in each of its three dialogs (UNIT, SCEN, TERR), and
# prints for each the time all its threads used as a share of one core.
#   bash bench/idle_cpu.sh BUILD_DIR [SECONDS] [PROGRAM]
# PROGRAM is thessedit (the default) or thessedit-stockloop, the same editor
# on the library's own dialog loop. BENCH_SCALE=2 (3, 4) measures the
# window enlarged that many times; BENCH_WINE=WINDOWS_BUILD measures that
# build's thessedit.exe (or thessedit-stockloop.exe) under wine, the process
# running the program (the wine server of its prefix is measured apart).
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
bench_init "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS] [PROGRAM]}"
seconds=${2:-5}
program=${3:-thessedit}

bench_display
display=$DISPLAY_STARTED
bench_editor "$display" "$program"
editor=$EDITOR_STARTED

# Nanoseconds all threads of the editor have run (the scheduler's own count,
# finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {printf "%.0f", sum}'; }
server=
[ -z "$BENCH_WINE" ] || server=$(wine_prefix_server_pid || true)

# measure WHAT X Y INDEX: once the screen shows colour INDEX at (X, Y) and
# the pointer rests over the map (or the dialog), the editor's share of one
# core over the next SECONDS.
measure() {
  bench_shows "$display" "$2" "$3" "$4" || { echo "$1 is not on the screen" >&2; exit 1; }
  # shellcheck disable=SC2046
  DISPLAY=$display xdotool mousemove $(bench_at 300 300)
  sleep 1
  local before after
  before=$(cpu_ns "$editor")
  [ -z "$server" ] || server_before=$(cpu_ns "$server")
  sleep "$seconds"
  after=$(cpu_ns "$editor")
  awk -v t=$((after - before)) -v s="$seconds" -v what="$1" -v p="$program" \
    'BEGIN {printf "%s, %-24s %5.2f%% of one core over %d s", p, what ":", 100 * t / 1e9 / s, s}'
  [ -z "$server" ] || awk -v t=$(($(cpu_ns "$server") - server_before)) -v s="$seconds" \
    'BEGIN {printf " (wineserver %.2f%%)", 100 * t / 1e9 / s}'
  echo
}

bench_click "$display" 612 217   # VICT
bench_click "$display" 435 254   # hex 9, 3
bench_click "$display" 612 217   # VICT again
measure "main screen" 0 53 8
bench_click "$display" 612 377   # UNIT
measure "unit picker (UNIT)" 100 470 33
bench_click "$display" 612 35    # DONE
bench_click "$display" 612 397   # SCEN
measure "scenario dialog (SCEN)" 0 470 69
bench_click "$display" 588 42    # Cancel
bench_click "$display" 612 257   # TERR
measure "terrain dialog (TERR)" 205 300 88
bench_click "$display" 275 327   # Done
