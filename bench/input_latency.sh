#!/usr/bin/env bash
# How soon what the user does shows on the screen: the editor (RunDialog)
# and the same editor on the library's stock do_dialog loop, each on its own
# virtual X screen with the largest data set, driven and read back in turns
# by latency_probe in one run. Prints one table for both.
#   bash bench/input_latency.sh BUILD_DIR [--parts=moves,clicks,drags,dialogs]
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
bench_init "${1:?usage: input_latency.sh BUILD_DIR [--parts=...]}"
shift

bench_display
ours=$DISPLAY_STARTED
bench_display
stock=$DISPLAY_STARTED
bench_editor "$ours" thessedit
bench_editor "$stock" thessedit-stockloop
sleep 1
"$BUILD/latency_probe" "$@" "$ours" "RunDialog" "$stock" "do_dialog"
