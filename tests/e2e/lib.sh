# Shared helpers of the end-to-end tests: each script sources this file and
# calls e2e_init "$@" with the thessedit and thessdemo binaries. It gets a
# scratch folder, a private Xvfb screen (640 x 480 x 24 unless the script
# asks for another size), the editor started in a data folder, clicks spaced
# as the dialog manager needs, screen captures and their pixels, and a
# clean-up that runs however the script ends. Pointer positions are the
# editor's own; with E2E_SCALE set to the factor of an enlarged window they
# are multiplied by it.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PIXELS="python3 $E2E_DIR/xwdpixels.py"
XVFB_PID=
EDITOR_PID=
EDITOR_STATUS=
WORK=
E2E_SCALE=${E2E_SCALE:-1}

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$WORK" ] && [ -f "$WORK/editor.out" ]; then
        echo "--- editor stdout:" >&2
        cat "$WORK/editor.out" >&2
        echo "--- editor stderr:" >&2
        cat "$WORK/editor.err" >&2
    fi
    exit 1
}

note() { echo "ok: $*"; }

e2e_cleanup() {
    if [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; then
        # The library turns a termination signal into an abort (and a core
        # file); a plain kill leaves nothing behind.
        kill -9 "$EDITOR_PID" 2>/dev/null
        { wait "$EDITOR_PID"; } 2>/dev/null
    fi
    stop_xvfb
    if [ -n "$WORK" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$WORK"
    fi
}

# e2e_init THESSEDIT THESSDEMO
e2e_init() {
    [ $# -ge 2 ] || { echo "usage: $0 THESSEDIT THESSDEMO" >&2; exit 2; }
    THESSEDIT=$(readlink -f "$1")
    THESSDEMO=$(readlink -f "$2")
    [ -x "$THESSEDIT" ] || { echo "no editor at $1" >&2; exit 2; }
    [ -x "$THESSDEMO" ] || { echo "no demo writer at $2" >&2; exit 2; }
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/thess-e2e.XXXXXX")
    # The editors' recovery copies stay in the scratch folder.
    export XDG_STATE_HOME=$WORK/state
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
}

# make_demo FOLDER: the demo data set in a new folder.
make_demo() {
    "$THESSDEMO" "$1" || fail "thessdemo could not write $1"
}

# Polls a command until it succeeds; poll SECONDS COMMAND...
poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# start_xvfb [WIDTHxHEIGHT]: a private X screen (640 x 480 unless said
# otherwise) on a display number the server picks itself and tells through
# -displayfd, so tests started at the same moment never share a display.
start_xvfb() {
    local size=${1:-640x480} n=
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local deadline=$((SECONDS + 20))
    until n=$(head -n 1 "$WORK/display" 2>/dev/null) && [ -n "$n" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        [ $SECONDS -lt $deadline ] || fail "Xvfb did not tell its display within 20 s"
        sleep 0.05
    done
    export DISPLAY=":$n"
    poll 10 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# stop_xvfb: ends the X screen start_xvfb started (it removes its own lock).
stop_xvfb() {
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=
}

editor_running() { [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; }

# The main screen is drawn once its background shows at (0, 53) and the
# editor still runs.
main_screen_up() {
    editor_running || return 0
    screen_shows 0 53 8
}

# start_editor FOLDER [ARGUMENT]: runs thessedit in FOLDER and waits until
# its main screen is drawn. On a 640 x 480 Xvfb screen without a window
# manager its window covers the screen from (0, 0), so screen coordinates
# are the editor's own.
start_editor() {
    local folder=$1
    shift
    (cd "$folder" && exec "$THESSEDIT" "$@") >"$WORK/editor.out" 2>"$WORK/editor.err" &
    EDITOR_PID=$!
    EDITOR_STATUS=
    poll 20 main_screen_up || fail "the main screen was not drawn"
    editor_running || { collect_status; fail "the editor ended at once with status $EDITOR_STATUS"; }
    away
}

# move X Y: the pointer to the editor's pixel (X, Y).
move() {
    xdotool mousemove $(($1 * E2E_SCALE)) $(($2 * E2E_SCALE))
}

# drag_on_row ROW X...: the left button pressed at x 30 in the middle of the
# even hexes of ROW (the view at 0,0) and held while the pointer goes to
# each X in turn (half a hex lower on odd columns), then let go.
drag_on_row() {
    local y=$((54 + $1 * 50 + 25)) x
    shift
    move 30 $y
    sleep 0.2
    xdotool mousedown 1
    sleep 0.3
    for x in "$@"; do
        move $x $((y + (x / 45 % 2) * 25))
        sleep 0.3
    done
    xdotool mouseup 1
    sleep 0.4
}

# The pointer goes to the bottom-right corner, where it hides nothing the
# tests look at (the editor draws its pointer into the screen image).
away() {
    move 620 470
    sleep 0.1
    xdotool mousemove $((640 * E2E_SCALE - 1)) $((480 * E2E_SCALE - 1))
    sleep 0.4
}

# capture FILE: the whole screen.
capture() {
    xwd -root -silent >"$1" || fail "xwd could not capture the screen"
}

screen_shows() {
    capture "$WORK/poll.xwd"
    $PIXELS is "$WORK/poll.xwd" "$1" "$2" "$3" >/dev/null
}

# expect_pixel FILE X Y INDEX [WHAT]
expect_pixel() {
    local out
    out=$($PIXELS is "$1" "$2" "$3" "$4") || fail "${5:-pixel}: $out"
}

# click X Y [BUTTON]: moves there, clicks, and leaves the dialog manager the
# time it takes to tell a click from a double click. The button stays down
# a moment: the dialog manager looks at the button state between its
# updates, and a press released at once could fall between two looks.
click() {
    move "$1" "$2"
    sleep 0.15
    xdotool mousedown "${3:-1}"
    sleep 0.1
    xdotool mouseup "${3:-1}"
    sleep 0.4
}

# press KEY...: keys go to the window under the pointer.
press() {
    xdotool key "$@"
    sleep 0.2
}

type_text() {
    xdotool type --delay 60 "$1"
    sleep 0.2
}

collect_status() {
    if [ -z "$EDITOR_STATUS" ] && [ -n "$EDITOR_PID" ]; then
        wait "$EDITOR_PID"
        EDITOR_STATUS=$?
    fi
}

# wait_exit SECONDS: waits for the editor to end and sets EDITOR_STATUS.
wait_exit() {
    poll "$1" bash -c "! kill -0 $EDITOR_PID 2>/dev/null" || fail "the editor did not end within $1 s"
    collect_status
}

# run_console FOLDER ARGUMENT...: runs the editor without a display, where it
# must fail before it opens the screen; sets CONSOLE_OUT and CONSOLE_STATUS.
run_console() {
    local folder=$1
    shift
    # The x keeps trailing line breaks, which $( ) would strip.
    CONSOLE_OUT=$(cd "$folder" && env -u DISPLAY timeout 20 "$THESSEDIT" "$@"; status=$?; printf x; exit $status)
    CONSOLE_STATUS=$?
    CONSOLE_OUT=${CONSOLE_OUT%x}
}

# Buttons of the right-hand column, by their top edge; they stand at x 590
# to 634 and are 15 pixels high.
button_top() {
    case $1 in
    NEUT) echo 170 ;; DPLY) echo 190 ;; VICT) echo 210 ;; OWNER) echo 230 ;; TERR) echo 250 ;; TILES) echo 270 ;;
    ENT) echo 290 ;; STR) echo 310 ;; EXP) echo 330 ;; PLACE) echo 350 ;; UNIT) echo 370 ;; SCEN) echo 390 ;;
    LOAD) echo 410 ;; SAVE) echo 430 ;; EXIT) echo 450 ;;
    esac
}

button() {
    click 612 $(($(button_top "$1") + 7))
}

# hex COLUMN ROW [BUTTON]: a click in the middle of a hex, the view at 0,0
# (odd columns stand half a hex lower).
hex() {
    local x=$(($1 * 45 + 30)) y=$((54 + $2 * 50 + 25 + ($1 % 2) * 25))
    # Arrive from inside the hex, so the hover test has found it before the click.
    move $((x - 3)) $((y - 3))
    sleep 0.15
    click "$x" "$y" "${3:-1}"
}

# replace_text X Y TEXT: clicks into the edit field at (X, Y) (near its left
# end: labels standing over a field's right part take the click there),
# deletes what it holds and types TEXT; the pointer stays on the field,
# which keeps the input focus that way.
replace_text() {
    click "$1" "$2"
    xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    sleep 0.2
    type_text "$3"
}

saved_files_present() {
    [ -f "$1/Game000.scn" ] && [ -f "$1/Map00.set" ] && [ -f "$1/Map00.stm" ]
}

# save_and_quit FOLDER: SAVE, wait for the three files, then Esc; the
# editor must end with status 0.
save_and_quit() {
    button SAVE
    poll 10 saved_files_present "$1" || fail "SAVE wrote no Game000.scn, Map00.set and Map00.stm"
    sleep 0.5
    move 300 300
    press Escape
    wait_exit 10
    [ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
}
