# Shared by the measuring scripts of bench/: private Xvfb screens of
# 640 x 480 x 24, the largest data set, editors started on them, and a
# clean-up that ends everything they started however the script ends.
#   source bench/bench_lib.sh; bench_init BUILD_DIR
# With BENCH_SCALE=S (1 to 4) the screens are 640S x 480S and thessedit
# runs enlarged S times (THESSEDIT_SCALE); positions stay the editor's own.

BENCH_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH_PIDS=()
BENCH_SERVERS=()
BENCH_SCALE=${BENCH_SCALE:-1}

bench_cleanup() {
  local pid
  # The library turns a termination signal into an abort (and a core file);
  # a plain kill leaves nothing behind.
  # The scripts run under set -e: a killed process's status must not end
  # the clean-up before the servers are gone.
  for pid in "${BENCH_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  for pid in "${BENCH_SERVERS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  [ -n "${BENCH_WORK:-}" ] && rm -rf "$BENCH_WORK"
  return 0
}

# bench_init BUILD_DIR: BUILD is the build folder, BENCH_WORK a scratch
# folder, BENCH_DATA the largest data set written into it.
bench_init() {
  BUILD=$(cd "${1:?build folder missing}" && pwd)
  for tool in thessedit thessedit-stockloop thessdemo latency_probe; do
    [ -x "$BUILD/$tool" ] || { echo "no $tool in $BUILD (build it first)" >&2; exit 2; }
  done
  BENCH_WORK=$(mktemp -d "${TMPDIR:-/tmp}/thess-bench.XXXXXX")
  # The editors' recovery copies stay in the scratch folder.
  export XDG_STATE_HOME=$BENCH_WORK/state
  trap bench_cleanup EXIT
  trap 'exit 130' INT TERM
  BENCH_DATA=$BENCH_WORK/data
  "$BUILD/thessdemo" --largest "$BENCH_DATA" >/dev/null || { echo "could not write the data set" >&2; exit 1; }
}

# bench_display [SCALE]: starts Xvfb (for the window enlarged SCALE times,
# BENCH_SCALE by default) on a display number the server picks itself (and
# tells through -displayfd, so scripts running at once never share one) and
# sets DISPLAY_STARTED to it.
bench_display() {
  local pid n= tell scale=${1:-$BENCH_SCALE}
  tell=$(mktemp "$BENCH_WORK/display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 $((640 * scale))x$((480 * scale))x24 -nolisten tcp 3>"$tell" >/dev/null 2>&1 &
  pid=$!
  BENCH_SERVERS+=("$pid")
  for _ in $(seq 200); do
    n=$(head -n 1 "$tell")
    if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      DISPLAY_STARTED=":$n"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not start" >&2
  exit 1
}

# bench_editor DISPLAY PROGRAM [SCALE]: runs PROGRAM (thessedit or
# thessedit-stockloop) on scenario 1 of the data set, enlarged SCALE times
# (BENCH_SCALE by default), waits for its main screen and sets
# EDITOR_STARTED to its process id.
bench_editor() {
  (cd "$BENCH_DATA" && DISPLAY=$1 THESSEDIT_SCALE=${3:-$BENCH_SCALE} exec "$BUILD/$2" 1) >/dev/null 2>&1 &
  EDITOR_STARTED=$!
  BENCH_PIDS+=("$EDITOR_STARTED")
  "$BUILD/latency_probe" --wait "$1" || { echo "$2 showed no main screen on $1" >&2; exit 1; }
}

# bench_click DISPLAY X Y: a press held a tenth of a second, then the pause
# the dialog manager needs to tell it from a double click.
bench_click() {
  DISPLAY=$1 xdotool mousemove $(($2 * BENCH_SCALE)) $(($3 * BENCH_SCALE)) sleep 0.2 mousedown 1 sleep 0.1 mouseup 1 sleep 0.4
}

# bench_shows DISPLAY X Y INDEX: exit 0 when the screen shows palette colour
# INDEX at (X, Y).
bench_shows() {
  DISPLAY=$1 xwd -root -silent >"$BENCH_WORK/shot.xwd" &&
    python3 "$BENCH_TOP/tests/e2e/xwdpixels.py" is "$BENCH_WORK/shot.xwd" $(($2 * BENCH_SCALE)) $(($3 * BENCH_SCALE)) "$4" >/dev/null
}
