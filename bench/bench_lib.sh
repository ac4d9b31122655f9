# Shared by the measuring scripts of bench/: private Xvfb screens of
# 640 x 480 x 24, the largest data set, editors started on them, and a
# clean-up that ends everything they started however the script ends.
#   source bench/bench_lib.sh; bench_init BUILD_DIR
# With BENCH_SCALE=S (1 to 4) the screens are 640S x 480S and thessedit
# runs enlarged S times (THESSEDIT_SCALE); positions stay the editor's own.
# With BENCH_WINE=WINDOWS_BUILD the editors are that build's .exe programs
# run with wine, each in the middle of a 1024 x 768 screen and each in a
# prefix of its own made from WINEPREFIX (scripts/wine_prefix.sh says why).

BENCH_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$BENCH_TOP/scripts/wine_prefix.sh"
BENCH_PIDS=()
BENCH_PREFIXES=()
BENCH_SERVERS=()
BENCH_SCALE=${BENCH_SCALE:-1}
# Where the window's top-left corner is on its screen.
BENCH_LEFT=0
BENCH_TOP_EDGE=0

# bench_use_wine WINDOWS_BUILD: the editors started from here on are that
# build's, under wine, each window in the middle of a 1024 x 768 screen.
bench_use_wine() {
  BENCH_WINE=$(cd "$1" && pwd)
  BENCH_LEFT=192
  BENCH_TOP_EDGE=144
}
BENCH_WINE=${BENCH_WINE:-}
[ -z "$BENCH_WINE" ] || bench_use_wine "$BENCH_WINE"

bench_cleanup() {
  local pid
  # The library turns a termination signal into an abort (and a core file);
  # a plain kill leaves nothing behind.
  # The scripts run under set -e: a killed process's status must not end
  # the clean-up before the servers are gone.
  for pid in "${BENCH_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  for WINE_PRIVATE_PREFIX in "${BENCH_PREFIXES[@]}"; do wine_private_prefix_end; done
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
  bench_recent_units "$XDG_STATE_HOME/thessedit"
}

# bench_recent_units FOLDER: twelve recent units of the largest data set (a
# land transport with every third, three categories in turn) for the unit
# picker's Recent list, in the state folder FOLDER as the editor keeps them.
bench_recent_units() {
  local i transport
  mkdir -p "$1"
  {
    echo "thessedit recent units 1"
    for i in $(seq 0 11); do
      transport=0
      [ $((i % 3)) -ne 0 ] || transport=$((15 + 18 * i))
      echo "$((1 + 37 * i)) $transport 0 $((1 + i)) $((i % 3))"
    done
  } >"$1/recent-units"
}

# bench_display [SCALE]: starts Xvfb (for the window enlarged SCALE times,
# BENCH_SCALE by default) on a display number the server picks itself (and
# tells through -displayfd, so scripts running at once never share one) and
# sets DISPLAY_STARTED to it.
bench_display() {
  local pid n= tell scale=${1:-$BENCH_SCALE}
  tell=$(mktemp "$BENCH_WORK/display.XXXXXX")
  local size=$((640 * scale))x$((480 * scale))
  [ -z "$BENCH_WINE" ] || size=1024x768
  # -noreset: a server that resets when its last client leaves hangs up on
  # a client that connects meanwhile (an editor started after another).
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$tell" >/dev/null 2>&1 &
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
  local program=("$BUILD/$2")
  if [ -n "$BENCH_WINE" ]; then
    wine_private_prefix "$BENCH_WORK/wine-prefix-${#BENCH_PREFIXES[@]}" || exit 1
    BENCH_PREFIXES+=("$WINEPREFIX")
    bench_recent_units "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/thessedit"
    program=(wine "$BENCH_WINE/$2.exe")
  fi
  (cd "$BENCH_DATA" && DISPLAY=$1 THESSEDIT_SCALE=${3:-$BENCH_SCALE} exec "${program[@]}" 1) >/dev/null 2>&1 &
  EDITOR_STARTED=$!
  BENCH_PIDS+=("$EDITOR_STARTED")
  "$BUILD/latency_probe" --wait "$(bench_window "$1")" || { echo "$2 showed no main screen on $1" >&2; exit 1; }
}

# bench_window DISPLAY: the display as latency_probe names it, with the
# window's corner when it is not at (0, 0).
bench_window() {
  if [ -n "$BENCH_WINE" ]; then echo "$1+$BENCH_LEFT+$BENCH_TOP_EDGE"; else echo "$1"; fi
}

# bench_at X Y: the screen position of the editor's pixel (X, Y).
bench_at() {
  echo $((BENCH_LEFT + $1 * BENCH_SCALE)) $((BENCH_TOP_EDGE + $2 * BENCH_SCALE))
}

# bench_click DISPLAY X Y: a press held a tenth of a second, then the pause
# the dialog manager needs to tell it from a double click.
bench_click() {
  # Under wine the library reads DirectInput in its own time: a longer press.
  local hold=0.1
  [ -z "$BENCH_WINE" ] || hold=0.2
  # shellcheck disable=SC2046
  DISPLAY=$1 xdotool mousemove $(bench_at "$2" "$3") sleep 0.2 mousedown 1 sleep $hold mouseup 1 sleep 0.4
}

# bench_shows DISPLAY X Y INDEX: exit 0 when the screen shows palette colour
# INDEX at (X, Y).
bench_shows() {
  DISPLAY=$1 xwd -root -silent >"$BENCH_WORK/shot.xwd" &&
    python3 "$BENCH_TOP/tests/e2e/xwdpixels.py" is "$BENCH_WORK/shot.xwd" $(bench_at "$2" "$3") "$4" >/dev/null
}
