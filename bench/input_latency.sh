#!/usr/bin/env bash
# How soon what the user does shows on the screen: the editor (RunDialog)
# and the same editor on the library's stock do_dialog loop, each on its own
# virtual X screen with the largest data set, driven and read back in turns
# by latency_probe in one run. Prints one table for both. With --scale=S the
# editor also runs enlarged S times on a screen of its own, in the same run;
# with --wine=WINDOWS_BUILD that build's thessedit.exe (and
# thessedit-stockloop.exe, when built) run under wine in the same run too.
#   bash bench/input_latency.sh BUILD_DIR [--scale=S] [--wine=WINDOWS_BUILD] [--parts=moves,clicks,drags,dialogs,forms,lists,zoom]
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
bench_init "${1:?usage: input_latency.sh BUILD_DIR [--parts=...]}"
shift
enlarged=()
if [[ "${1:-}" == --scale=* ]]; then
  scale=${1#--scale=}
  shift
  bench_display "$scale"
  enlarged=("$DISPLAY_STARTED" "RunDialog x$scale")
  bench_editor "$DISPLAY_STARTED" thessedit "$scale"
fi

bench_display
ours=$DISPLAY_STARTED
bench_display
stock=$DISPLAY_STARTED
bench_editor "$ours" thessedit
bench_editor "$stock" thessedit-stockloop
windows=()
if [[ "${1:-}" == --wine=* ]]; then
  bench_use_wine "${1#--wine=}"
  shift
  for program in thessedit:RunDialog thessedit-stockloop:do_dialog; do
    [ -f "$BENCH_WINE/${program%%:*}.exe" ] || continue
    bench_display
    bench_editor "$DISPLAY_STARTED" "${program%%:*}"
    windows+=("$(bench_window "$DISPLAY_STARTED")" "${program#*:} (wine)")
  done
fi
sleep 1
"$BUILD/latency_probe" "$@" "$ours" "RunDialog" "$stock" "do_dialog" "${enlarged[@]}" "${windows[@]}"
