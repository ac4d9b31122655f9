#!/usr/bin/env bash
# Measures the processor time an idle editor uses: starts thessedit on a
# virtual X screen, leaves it alone on its main screen for a while, and prints
# the time all its threads used as a share of one core.
#   bash bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-20}

display=""
for n in $(seq 150 190); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
folder=$(mktemp -d)
trap 'kill $editor $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
sleep 1

"$build/thessdemo" "$folder/data"
cd "$folder/data"
DISPLAY=$display "$build/thessedit" 1 &
editor=$!
sleep 2

ticks() { cat /proc/$editor/task/*/stat | awk '{sum += $14 + $15} END {print sum}'; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN {printf "idle editor: %.2f%% of one core over %d s\n", 100 * t / hz / s, s}'
