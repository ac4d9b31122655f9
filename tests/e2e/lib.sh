# Shared helpers of the end-to-end tests: each script sources this file and
# calls e2e_init "$@" with the thessedit and thessdemo binaries. It gets a
# scratch folder, a private Xvfb screen (640 x 480 x 24 unless the script
# asks for another size), the editor started in a data folder, input that
# is over only once the editor has taken it, screen captures and their
# pixels, and a clean-up that runs however the script ends. Pointer
# positions are the editor's own; with E2E_SCALE set to the factor of an
# enlarged window they are multiplied by it.
#
# No helper sleeps a fixed time and hopes: each waits for the condition
# itself, up to a generous bound (E2E_BOUND seconds, 120 unless set), so a
# busy machine makes a test slower, never wrong. Tests wait the same way:
# with the helpers below, or with poll and a condition of their own.
#
#   start_xvfb [WxH], stop_xvfb      the private X screen
#   make_demo FOLDER                 the demo data set in a new folder
#   start_editor FOLDER [ARGUMENT]   the editor, waited for until it is idle on
#                                    its main screen, the pointer away
#   move X Y                         the pointer to (X, Y), taken by the editor
#   click X Y [BUTTON]               a click there (1 left, 3 right), taken
#   button NAME                      a click on an operation button (SAVE ...)
#   hex COLUMN ROW [BUTTON]          a click in the middle of a hex (view at 0,0)
#   mouse_down [BUTTON], mouse_up [BUTTON]   a press and a release, taken;
#                                    moves in between are drag steps
#   drag_on_row ROW X...             a left drag along the hexes of a row
#   press KEY..., type_text TEXT     keys (xdotool names) and typing, taken
#   held MODIFIER COMMAND...         the command with a modifier key held
#   replace_text X Y TEXT            an edit field emptied and typed into
#   away                             the pointer to the bottom-right corner
#   xdo COMMAND...                   any other xdotool command (wheel clicks,
#                                    modifiers held), carried out; follow it
#                                    with wait_idle
#   capture FILE                     the screen once the editor is idle
#   expect_pixel FILE X Y INDEX [WHAT]     a pixel of a capture, or fail
#   wait_idle [WHAT]                 until the editor has taken all input and
#                                    drawn it (every helper above does this)
#   wait_pixel X Y INDEX [WHAT]      until the screen shows INDEX at (X, Y)
#   expect_view NAME LEFT TOP [LAYER]   until the map window shows the demo's
#                                    map (VIEW_FOLDER, VIEW_NUMBER) from there
#   wait_files FILE...               until every file exists
#   wait_exit [SECONDS]              until the editor ends; sets EDITOR_STATUS
#   save_and_quit FOLDER             SAVE, its three files, Esc, status 0
#   copy_holds FOLDER                a recovery copy in the state folder holds
#                                    the three files in FOLDER, byte for byte
#   poll SECONDS COMMAND...          until COMMAND succeeds, or return 1
#   run_console FOLDER ARGUMENT...   the editor without a display
#
#   use_wine THESSEDIT.EXE           from here on the Windows build under wine
#                                    (see "Under wine" at the end)
#   shot NAME, demo_session FOLDER TAG   a capture with the pointer away; a
#                                    session of clicks on the demo data
#
# How the helpers know that the editor has taken an input. The editor's
# dialog loop sleeps only when an update found nothing to handle (no input
# read since the last update, no button held, no key waiting, nothing done
# by its round), and then only in one place: a select() on its X
# connection, with the library's input thread paused. Before it sleeps it
# has read input and synchronised with the X server (a round trip), so
# everything it drew has been carried out by the server. Input goes through
# one xdotool that ends every command with a round trip of its own, so when
# a command has returned, the X server has put the events it caused into
# the editor's socket. The editor is idle, then, when its main thread
# sleeps in that select() (syscall 270 or 23 with a descriptor, in
# /proc/PID/syscall; the library's own sleeps and timers select on none),
# the editor's socket holds no unread byte and no request the server has
# not read (ss -x: Recv-Q and Send-Q 0), and the thread was not woken
# between these looks (its schedule count in /proc/PID/task/PID/schedstat
# stays the same). That is each input read and handled, and what it drew
# on the screen. The double-click wait, the library's timers and the
# enlarged screen keep nothing back from that: the loop shows what was
# drawn before it sleeps, and a double-click wait only holds back the next
# press (see below).
#
# While a mouse button is held the loop never sleeps (it follows the
# button), so a press or a move with a button down is taken when the editor
# has spent a given processor time on it: time the editor itself spent,
# however busy the machine is. A press on an idle editor wakes it and is
# the first thing it reads: 2 ms of processor time after it, many times
# what a click message costs, the widget has looked at the button (see
# press_taken). An operation button does its work (a save, a load, a
# redraw) before the stock button looks at the mouse button, and the stock
# button counts only a release it sees itself, so button holds the press
# for 25 ms of processor time. A move with a button held is taken once it
# has left the editor's socket and 20 ms of processor time have followed:
# many times a drag step with its redraw. A press is not held longer than
# that: the dialog manager repeats a click whose button stays down beyond
# its double-click wait (about 0.22 s), and xdotool's single process lets
# the release follow at once.
#
# The dialog manager takes a second press on the same spot (within 8
# pixels) soon after a release as a double click: it decides in the
# library's timer thread, 11 of its 20 ms ticks after the release. A click
# near the last one waits until 0.35 s have passed since that release and
# the timer thread has woken once more after that, so it has counted them.
# A click farther away needs no wait: the move ends the double-click wait.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E_DIR/../../scripts/wine_prefix.sh"
# The system's Python where there is one: a version manager's shim in front
# of it costs a tenth of a second a call, and the tests make hundreds.
E2E_PYTHON=${E2E_PYTHON:-/usr/bin/python3}
[ -x "$E2E_PYTHON" ] || E2E_PYTHON=$(command -v python3)
python3() { "$E2E_PYTHON" "$@"; }
PIXELS="python3 $E2E_DIR/xwdpixels.py"
XVFB_PID=
EDITOR_PID=
EDITOR_STATUS=
WORK=
E2E_SCALE=${E2E_SCALE:-1}
E2E_BOUND=${E2E_BOUND:-120}
HELD_BUTTONS=                 # the mouse buttons the test holds down
LAST_PRESS_X=-100 LAST_PRESS_Y=-100 LAST_RELEASE_US=0

fail() {
    echo "FAIL: $*" >&2
    [ -z "${DISPLAY:-}" ] || echo "(on display $DISPLAY, work folder $WORK)" >&2
    # What the screen showed, for a look afterwards (E2E_KEEP=1 keeps it).
    [ -z "$XVFB_PID" ] || xwd -root -silent >"$WORK/failure.xwd" 2>/dev/null
    if [ -n "$WORK" ] && [ -f "$WORK/editor.out" ]; then
        echo "--- editor stdout:" >&2
        cat "$WORK/editor.out" >&2
        echo "--- editor stderr:" >&2
        cat "$WORK/editor.err" >&2
    fi
    exit 1
}

note() { echo "ok: $*"; }

# stop_editor: ends the editor start_editor started, if it still runs.
stop_editor() {
    if [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; then
        # A termination signal would keep the editor's unsaved edits in a
        # recovery copy first; a plain kill leaves nothing behind.
        kill -9 "$EDITOR_PID" 2>/dev/null
        { wait "$EDITOR_PID"; } 2>/dev/null
    fi
}

e2e_cleanup() {
    stop_editor
    [ -z "$E2E_WINE" ] || wine_private_prefix_end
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
    command -v ss >/dev/null || { echo "the end-to-end tests need ss (Debian package iproute2)" >&2; exit 2; }
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/thess-e2e.XXXXXX")
    # The editors' recovery copies stay in the scratch folder.
    export XDG_STATE_HOME=$WORK/state
    COPIES=$XDG_STATE_HOME/thessedit
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    [ -z "${E2E_WINE:-}" ] || use_wine "$1"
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
        sleep 0.05
    done
}

# start_xvfb [WIDTHxHEIGHT]: a private X screen (640 x 480 unless said
# otherwise) on a display number the server picks itself and tells through
# -displayfd, so tests started at the same moment never share a display.
# Without -noreset the server resets when its last client leaves, and hangs
# up on a client that connects meanwhile: an editor started right after
# another ended would then fail to start, now and then on a busy machine.
start_xvfb() {
    local size=${1:-640x480} n=
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local deadline=$((SECONDS + E2E_BOUND))
    until n=$(head -n 1 "$WORK/display" 2>/dev/null) && [ -n "$n" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        [ $SECONDS -lt $deadline ] || fail "Xvfb did not tell its display within $E2E_BOUND s"
        sleep 0.05
    done
    export DISPLAY=":$n"
    poll "$E2E_BOUND" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
    [ -z "$E2E_WINE" ] || wine_origin
    start_input
}

# stop_xvfb: ends the X screen start_xvfb started (it removes its own lock).
stop_xvfb() {
    stop_input
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=
}

editor_running() { [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; }

# ---- what the editor is doing -------------------------------------------------

# nap SECONDS: a short pause between two looks, without starting a process.
NAP_FD=
nap() {
    if [ -z "$NAP_FD" ]; then
        mkfifo "$WORK/nap" && exec {NAP_FD}<>"$WORK/nap" || { sleep "$1"; return; }
    fi
    read -r -t "$1" -u "$NAP_FD" _ || true
}

# True once the editor's process has ended (reaped or not).
editor_gone() {
    [ -n "$EDITOR_PID" ] || return 0
    local stat
    read -r stat 2>/dev/null <"/proc/$EDITOR_PID/stat" || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ] || [ "${stat:0:1}" = X ]
}

# read_schedule [TASK]: RUN_NS, the processor time of the editor's main
# thread (or of TASK, a /proc/PID/task/TID folder), and SLICES, how often it
# ran.
read_schedule() {
    local waited
    read -r RUN_NS waited SLICES 2>/dev/null <"${1:-/proc/$EDITOR_PID/task/$EDITOR_PID}/schedstat"
}

# in_select [TASK] NFDS: the task (the main thread unless given) sleeps in
# select(), NFDS is 0x0 for one on no descriptor, any for one on some.
in_select() {
    local task=/proc/$EDITOR_PID/task/$EDITOR_PID call
    [ $# -eq 1 ] || { task=$1; shift; }
    read -r -a call 2>/dev/null <"$task/syscall" || return 1
    [[ ${call[0]} == 270 || ${call[0]} == 23 ]] || return 1
    if [ "$1" = any ]; then [ "${call[1]}" != 0x0 ]; else [ "${call[1]}" = "$1" ]; fi
}

# The main thread sleeps in the dialog loop's select() on the X connection.
asleep_on_display() { in_select any; }

# The inodes of the editor's sockets (its X connection), found once it has
# one.
EDITOR_SOCKETS= EDITOR_SOCKETS_OF=
editor_sockets() {
    if [ "$EDITOR_SOCKETS_OF" != "$EDITOR_PID" ] || [ -z "$EDITOR_SOCKETS" ]; then
        EDITOR_SOCKETS=$(find "/proc/$EDITOR_PID/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null |
            sed 's/[^0-9]//g' | tr '\n' ' ')
        EDITOR_SOCKETS_OF=$EDITOR_PID
    fi
    [ -n "$EDITOR_SOCKETS" ]
}

# Nothing waits in the editor's sockets: no byte it has not read, none it
# sent that the X server has not read.
connection_drained() {
    editor_sockets || return 1
    local netid state received sent address inode rest found=
    while read -r netid state received sent address inode rest; do
        [[ " $EDITOR_SOCKETS " == *" $inode "* ]] || continue
        [ "$received" = 0 ] && [ "$sent" = 0 ] || return 1
        found=1
    done < <(ss -x -a -H 2>/dev/null)
    [ -n "$found" ]
}

# One look: the editor is idle (see the top of this file).
editor_idle() {
    read_schedule || return 1
    local before=$SLICES
    asleep_on_display && connection_drained && read_schedule && [ "$SLICES" = "$before" ] || return 1
    find_timer_task
}

# wait_idle [WHAT]: until the editor has taken all input and drawn what it
# made it draw, or has ended. With a button held, use wait_taken.
wait_idle() {
    local deadline=$((SECONDS + E2E_BOUND))
    until editor_gone || editor_idle; do
        [ $SECONDS -lt $deadline ] || fail "the editor was still busy $E2E_BOUND s after ${1:-the last input}"
        nap 0.005
    done
}

# wait_taken [MILLISECONDS]: with a button held, until the last event has
# left the editor's socket and its main thread has run on for that much
# processor time (2 ms unless said) after it, or has gone to sleep on the
# display after it (having handled it, as when a press opened a dialog).
wait_taken() {
    local need=$((${1:-2} * 1000000)) start deadline=$((SECONDS + E2E_BOUND))
    until connection_drained; do
        editor_gone && return 0
        [ $SECONDS -lt $deadline ] || fail "the editor did not read its input within $E2E_BOUND s"
        nap 0.002
    done
    read_schedule || return 0
    start=$RUN_NS
    until asleep_on_display; do
        read_schedule || return 0
        [ $((RUN_NS - start)) -lt "$need" ] || return 0
        [ $SECONDS -lt $deadline ] || fail "the editor did not take its input within $E2E_BOUND s"
        nap 0.002
    done
}

# After an input: taken while a button is held, idle otherwise.
input_taken() {
    if [ -n "$HELD_BUTTONS" ]; then
        wait_taken "$@"
    else
        wait_idle
    fi
}

# ---- the double-click wait ----------------------------------------------------------

# The library's timer thread, told apart at the first idle look: while the
# main thread sleeps on the display the input thread waits on a lock, and
# the timer thread alone sleeps in a select() on no descriptor.
TIMER_TASK= TIMER_TASK_OF=
find_timer_task() {
    [ "$TIMER_TASK_OF" != "$EDITOR_PID" ] || return 0
    local task
    for task in /proc/"$EDITOR_PID"/task/*; do
        [ "${task##*/}" != "$EDITOR_PID" ] && in_select "$task" 0x0 || continue
        TIMER_TASK=$task TIMER_TASK_OF=$EDITOR_PID
        return 0
    done
}

# The timer thread sleeps; SLICES tells how often it ran.
timer_thread_asleep() { in_select "$TIMER_TASK" 0x0 && read_schedule "$TIMER_TASK"; }

# timer_thread_round: until the timer thread has woken and gone to sleep
# again since now, having counted the time up to now.
timer_thread_round() {
    [ "$TIMER_TASK_OF" = "$EDITOR_PID" ] || return 0
    local first deadline=$((SECONDS + E2E_BOUND))
    until timer_thread_asleep; do
        editor_gone && return 0
        [ $SECONDS -lt $deadline ] || fail "the library's timer thread never slept for $E2E_BOUND s"
        nap 0.002
    done
    first=$SLICES
    until timer_thread_asleep && [ "$SLICES" != "$first" ]; do
        editor_gone && return 0
        [ $SECONDS -lt $deadline ] || fail "the library's timer thread did not run for $E2E_BOUND s"
        nap 0.002
    done
}

# before_press X Y: a press near the last one waits out the double-click wait.
before_press() {
    local dx=$(($1 - LAST_PRESS_X)) dy=$(($2 - LAST_PRESS_Y))
    [ ${dx#-} -le 8 ] && [ ${dy#-} -le 8 ] || return 0
    local left=$((LAST_RELEASE_US + 350000 - ${EPOCHREALTIME/./}))
    local pause
    printf -v pause '0.%06d' "$left"
    [ "$left" -le 0 ] || nap "$pause"
    timer_thread_round
}

# ---- input ----------------------------------------------------------------

# One xdotool for the whole X screen, reading its commands as they come:
# starting a program for every event would take tens of milliseconds on a
# busy machine, and a press held that much longer than meant becomes a long
# press, which the dialog manager repeats.
XDO_PID= XDO_IN= XDO_OUT=
start_input() {
    coproc XDO_COPROC { exec xdotool - 2>>"$WORK/xdotool.err"; }
    XDO_PID=$XDO_COPROC_PID XDO_OUT=${XDO_COPROC[0]} XDO_IN=${XDO_COPROC[1]}
}
stop_input() {
    [ -n "$XDO_PID" ] || return 0
    exec {XDO_IN}>&-
    { wait "$XDO_PID"; } 2>/dev/null
    XDO_PID=
}

# The question after a command looks at the window under the pointer (its
# children, its properties), which may be gone by then (an editor that the
# command ended): the X error ends xdotool, but it came as the answer, after
# the server had carried out the command, so a new xdotool takes over and
# the command counts as done (the one command that names a window,
# windowkill, leaves it gone too).
xdo_lost_a_window() {
    [[ $(tail -n 5 "$WORK/xdotool.err" 2>/dev/null) == *BadWindow* ]] || return 1
    { wait "$XDO_PID"; } 2>/dev/null
    cat "$WORK/xdotool.err" >>"$WORK/xdotool-ended.err"
    : >"$WORK/xdotool.err"
    start_input
}

# xdo COMMAND...: xdotool commands (as on its command line), carried out by
# the X server when this returns: each line ends with a question to the
# server, and xdotool answers once the reply has come.
xdo() {
    [ -n "$XDO_PID" ] || fail "no X screen to send input to"
    if ! printf '%s getmouselocation\n' "$*" 2>/dev/null >&"$XDO_IN"; then
        # Ended before this command: the new one carries it out.
        xdo_lost_a_window || fail "xdotool ended: $(cat "$WORK/xdotool.err")"
        xdo "$@"
        return
    fi
    local answer deadline=$((SECONDS + E2E_BOUND))
    until read -r -t 1 -u "$XDO_OUT" answer; do
        if ! kill -0 "$XDO_PID" 2>/dev/null; then
            xdo_lost_a_window || fail "xdotool ended: $(cat "$WORK/xdotool.err")"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "xdotool did not answer within $E2E_BOUND s"
    done
}

# move X Y: the pointer to the editor's pixel (X, Y).
move() {
    xdo mousemove $(($1 * E2E_SCALE)) $(($2 * E2E_SCALE))
    POINTER_X=$1 POINTER_Y=$2
    input_taken 20
}
POINTER_X=0 POINTER_Y=0

# press_taken START_NS [MILLISECONDS]: after a press on an idle editor, until
# the press has been handled: the editor's main thread, woken by it, has
# spent that much processor time since (2 ms unless said; the press is the
# first thing it reads, and a wake that finds nothing, as every 100 ms,
# costs a tenth of a millisecond), or it sleeps on the display again with
# the press read. Looks at /proc alone while it can, so the release follows
# at once: a press held much longer than meant on the map or an arrow would
# be taken for a long one, which the dialog manager repeats.
press_taken() {
    local start=$1 need=$((${2:-2} * 1000000)) slices=$SLICES deadline=$((SECONDS + E2E_BOUND))
    until editor_gone; do
        read_schedule || return 0
        [ $((RUN_NS - start)) -lt "$need" ] || return 0
        if [ "$SLICES" != "$slices" ] && asleep_on_display && connection_drained; then
            return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "the editor did not take the press within $E2E_BOUND s"
        nap 0.001
    done
}

# mouse_down [BUTTON] [MILLISECONDS]: presses a button (1 left, 3 right)
# where the pointer is; held until the editor has spent that much processor
# time on the press (see press_taken).
mouse_down() {
    local b=${1:-1}
    if [ -n "$HELD_BUTTONS" ]; then
        xdo mousedown "$b"
        HELD_BUTTONS="$HELD_BUTTONS $b"
        wait_taken 2
        return
    fi
    before_press "$POINTER_X" "$POINTER_Y"
    wait_idle "the input before a press"
    read_schedule
    local start=$RUN_NS
    xdo mousedown "$b"
    HELD_BUTTONS=" $b"
    LAST_PRESS_X=$POINTER_X LAST_PRESS_Y=$POINTER_Y
    press_taken "$start" "${2:-2}"
}

# mouse_up [BUTTON]: lets it go again.
mouse_up() {
    local b=${1:-1}
    xdo mouseup "$b"
    HELD_BUTTONS=${HELD_BUTTONS/ $b/}
    input_taken 2
    LAST_RELEASE_US=${EPOCHREALTIME/./}
}

# click X Y [BUTTON] [MILLISECONDS]: moves there and clicks (the press held
# as mouse_down holds it).
click() {
    move "$1" "$2"
    mouse_down "${3:-1}" "${4:-2}"
    mouse_up "${3:-1}"
}

# drag_on_row ROW X...: the left button pressed at x 30 in the middle of the
# even hexes of ROW (the view at 0,0) and held while the pointer goes to
# each X in turn (half a hex lower on odd columns), then let go.
drag_on_row() {
    local y=$((54 + $1 * 50 + 25)) x
    shift
    move 30 $y
    mouse_down 1
    for x in "$@"; do
        move $x $((y + (x / 45 % 2) * 25))
    done
    mouse_up 1
}

# The pointer goes to the bottom-right corner, where it hides nothing the
# tests look at (the editor draws its pointer into the screen image).
away() {
    move 620 470
    xdo mousemove $((640 * E2E_SCALE - 1)) $((480 * E2E_SCALE - 1))
    POINTER_X=639 POINTER_Y=479
    input_taken 20
}

# press KEY...: keys go to the window under the pointer.
press() {
    xdo key "$@"
    input_taken 2
}

type_text() {
    xdotool type -- "$1"
    input_taken 2
}

# held MODIFIER COMMAND...: the command with the modifier key held down.
held() {
    local modifier=$1
    shift
    xdo keydown "$modifier"
    wait_idle "the $modifier key"
    "$@"
    xdo keyup "$modifier"
    wait_idle "the $modifier key let go"
}

# ---- the screen ------------------------------------------------------------

# capture FILE: the whole screen, once the editor has drawn all it was
# asked to (at once while a button is held).
capture() {
    [ -n "$HELD_BUTTONS" ] || wait_idle "the input before a capture"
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

# wait_pixel X Y INDEX [WHAT]: until the screen shows palette index INDEX
# at (X, Y).
wait_pixel() {
    poll "$E2E_BOUND" screen_shows "$1" "$2" "$3" ||
        fail "${4:-the screen}: ($1, $2) did not show colour $3 within $E2E_BOUND s"
}

# expect_view NAME LEFT TOP [ground|air]: until the map window, captured
# into NAME.xwd with the pointer away, shows the map of scenario
# VIEW_NUMBER (1 unless set) in VIEW_FOLDER ($WORK/demo unless set) from
# column LEFT, row TOP, hex by hex as its files and pictures say.
expect_view() {
    poll "$E2E_BOUND" view_matches "$@" ||
        fail "$1: the map window does not show the view at $2,$3 (${4:-ground}): $VIEW_PROBLEMS"
}

view_matches() {
    away
    capture "$WORK/$1.xwd"
    VIEW_PROBLEMS=$(python3 "$E2E_DIR/gamefiles.py" view "${VIEW_FOLDER:-$WORK/demo}" "${VIEW_NUMBER:-1}" \
        "$WORK/$1.xwd" "$2" "$3" "${4:-ground}")
}

# wait_files FILE...: until every one of them exists.
all_exist() {
    local file
    for file in "$@"; do [ -e "$file" ] || return 1; done
}
wait_files() {
    poll "$E2E_BOUND" all_exist "$@" || fail "not written within $E2E_BOUND s: $*"
}

# ---- the editor ------------------------------------------------------------

# The main screen is drawn once its background shows at (0, 53) and the
# editor still runs.
main_screen_up() {
    editor_running || return 0
    screen_shows 0 53 8
}

# start_editor FOLDER [ARGUMENT]: runs thessedit in FOLDER and waits until
# its main screen is drawn and it is idle. On a 640 x 480 Xvfb screen
# without a window manager its window covers the screen from (0, 0), so
# screen coordinates are the editor's own.
start_editor() {
    local folder=$1
    shift
    (cd "$folder" && exec $E2E_WINE "$THESSEDIT" "$@") >"$WORK/editor.out" 2>"$WORK/editor.err" &
    EDITOR_PID=$!
    EDITOR_STATUS=
    HELD_BUTTONS=
    LAST_PRESS_X=-100 LAST_PRESS_Y=-100
    poll "$E2E_BOUND" main_screen_up || fail "the main screen was not drawn within $E2E_BOUND s"
    editor_running || { collect_status; fail "the editor ended at once with status $EDITOR_STATUS"; }
    away
}

collect_status() {
    if [ -z "$EDITOR_STATUS" ] && [ -n "$EDITOR_PID" ]; then
        wait "$EDITOR_PID"
        EDITOR_STATUS=$?
    fi
}

# wait_exit [SECONDS]: waits for the editor to end and sets EDITOR_STATUS.
wait_exit() {
    local seconds=${1:-$E2E_BOUND}
    poll "$seconds" editor_gone || fail "the editor did not end within $seconds s"
    collect_status
}

# run_console FOLDER ARGUMENT...: runs the editor without a display, where it
# must fail before it opens the screen; sets CONSOLE_OUT and CONSOLE_STATUS.
run_console() {
    local folder=$1
    shift
    # The x keeps trailing line breaks, which $( ) would strip.
    CONSOLE_OUT=$(cd "$folder" && env -u DISPLAY timeout "$E2E_BOUND" $E2E_WINE "$THESSEDIT" "$@"; status=$?; printf x; exit $status)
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

# button NAME: a click on an operation button. An operation does its work
# (a save, a load, a redraw) before the stock button looks at the mouse
# button, which then only counts a release it sees itself: the press is held
# until the editor has spent E2E_BUTTON_MS of processor time on it (25 ms
# unless set: many times what an operation costs in the plain build; a
# save's waits for the disk cost none).
button() {
    click 612 $(($(button_top "$1") + 7)) 1 "${E2E_BUTTON_MS:-25}"
}

# hex COLUMN ROW [BUTTON]: a click in the middle of a hex, the view at 0,0
# (odd columns stand half a hex lower).
hex() {
    local x=$(($1 * 45 + 30)) y=$((54 + $2 * 50 + 25 + ($1 % 2) * 25))
    # Arrive from inside the hex, so the hover test has found it before the click.
    move $((x - 3)) $((y - 3))
    click "$x" "$y" "${3:-1}"
}

# replace_text X Y TEXT: clicks into the edit field at (X, Y) (near its left
# end: labels standing over a field's right part take the click there),
# deletes what it holds and types TEXT; the pointer stays on the field,
# which keeps the input focus that way.
replace_text() {
    click "$1" "$2"
    press End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    type_text "$3"
}

saved_files_present() {
    [ -f "$1/Game000.scn" ] && [ -f "$1/Map00.set" ] && [ -f "$1/Map00.stm" ]
}

# save_and_quit FOLDER: SAVE, wait for the three files, then Esc; the
# editor must end with status 0.
save_and_quit() {
    button SAVE
    poll "$E2E_BOUND" saved_files_present "$1" || fail "SAVE wrote no Game000.scn, Map00.set and Map00.stm"
    wait_idle "SAVE"
    move 300 300
    press Escape
    wait_exit
    [ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
}

# The editors' recovery copies (under XDG_STATE_HOME, which e2e_init sets).
COPIES=

# copy_holds FOLDER: a recovery copy holds Game000.scn, Map00.set and
# Map00.stm of FOLDER, byte for byte.
copy_holds() {
    python3 - "$1" "$COPIES" <<'PY'
import glob, os, sys
folder, copies = sys.argv[1], sys.argv[2]
for path in glob.glob(os.path.join(copies, '*', 'recovery-*.copy')):
    data = open(path, 'rb').read()
    header, _, body = data.partition(b'\n\n')
    sizes = {}
    for line in header.split(b'\n')[1:]:
        key, _, value = line.partition(b' ')
        sizes[key.decode()] = value
    offset = 0
    same = True
    for name in ('Game000.scn', 'Map00.set', 'Map00.stm'):
        size = int(sizes.get(name, b'-1'))
        if size < 0 or body[offset:offset + size] != open(os.path.join(folder, name), 'rb').read():
            same = False
        offset += size
    if same:
        sys.exit(0)
sys.exit(1)
PY
}

# shot NAME: the screen, with the pointer in the window's corner, into
# WORK/NAME.xwd.
shot() {
    away
    capture "$WORK/$1.xwd"
}

# demo_session FOLDER TAG: the demo data set written into FOLDER, the editor
# started there on scenario 1, and a session of real clicks: a victory hex,
# strength, the terrain dialog, a terrain drag over four hexes, a unit picked
# up and put down, SAVE and Esc. The screen is taken at the start, in the
# terrain dialog and after the edits (start-TAG, terrain-dialog-TAG and
# edited-TAG in WORK).
demo_session() {
    local folder=$1 tag=$2
    make_demo "$folder"
    start_editor "$folder" 1
    shot "start-$tag"
    button VICT
    hex 9 3
    button VICT
    button STR
    hex 6 6
    button STR
    button TERR
    shot "terrain-dialog-$tag"
    click 275 327  # Done: the brush paints zeros
    drag_on_row 1 75 120 165 210
    button TERR
    button PLACE
    hex 1 4 3  # the submarine picked up
    hex 0 5    # and put down
    shot "edited-$tag"
    button PLACE
    save_and_quit "$folder"
}

# ---- under wine -------------------------------------------------------------
#
# After use_wine THESSEDIT.EXE (or with E2E_WINE=wine in the environment,
# THESSEDIT being thessedit.exe) the editor started is the Windows build,
# run with wine in a prefix of its own made from WINEPREFIX (see
# scripts/wine_prefix.sh: editors of one prefix take each other's input, as
# those of two tests run at once would). Its window stands in the middle of
# a larger screen: positions are offset by the window's corner (E2E_ORIGIN_X,
# E2E_ORIGIN_Y, set by start_xvfb). The editor's dialog loop there waits on
# a wine server call, not on its X connection, and wine draws through
# threads of its own, so being idle is told from outside: the main thread
# and wine's drawing threads spent next to nothing over a short look,
# nothing waits in the process's sockets, and the same holds a tenth of a
# second later with the same screen. The library reads the mouse through DirectInput in its
# own time: a press is held 0.2 s and until the editor has spent time on it,
# each step of a drag 0.2 s.
E2E_WINE=${E2E_WINE:-}
E2E_ORIGIN_X=0 E2E_ORIGIN_Y=0

use_wine() {
    THESSEDIT=$(readlink -f "$1")
    [ -f "$THESSEDIT" ] || { echo "no Windows editor at $1" >&2; exit 2; }
    E2E_WINE=wine
    wine_private_prefix "$WORK/wine-prefix" || fail "no wine prefix for the editor"
    # The threads that draw: the main thread (the dialog loop) and wine's
    # own that carry its pictures to the X server. Each look at them is short,
    # with nothing in the sockets: taken across captures, which a loaded
    # machine makes slow, it would see the main thread's idle wake-ups
    # add up, and the test would crawl.
    drawing_threads_ran() {
        local task comm ns rest total=0
        for task in /proc/"$EDITOR_PID"/task/*; do
            read -r comm 2>/dev/null <"$task/comm" || continue
            [ "${task##*/}" = "$EDITOR_PID" ] || [[ $comm == wined3d_cs || $comm == llvmpipe-* ]] || continue
            read -r ns rest 2>/dev/null <"$task/schedstat" || continue
            total=$((total + ns))
        done
        DRAWING_RAN_NS=$total
    }
    # Quiet: under a millisecond of processor time over the look. The main
    # thread's idle wake-ups (some tens a second on a loaded machine, a
    # tenth of a millisecond each) may come meanwhile; drawing a picture
    # costs many milliseconds.
    drawing_threads_quiet() {
        drawing_threads_ran
        local before=$DRAWING_RAN_NS
        connection_drained && drawing_threads_ran && [ $((DRAWING_RAN_NS - before)) -lt 1000000 ]
    }
    # Quiet, and quiet again a tenth of a second later with the same screen:
    # input still on its way through wine's threads when the first look was
    # taken has reached the window by the second.
    editor_idle() {
        drawing_threads_quiet && xwd -root -silent >"$WORK/settle-1.xwd" 2>/dev/null || return 1
        nap 0.1
        drawing_threads_quiet && xwd -root -silent >"$WORK/settle-2.xwd" 2>/dev/null &&
            cmp -s "$WORK/settle-1.xwd" "$WORK/settle-2.xwd"
    }
    # A press is held 0.2 s, and then until the editor's main thread has
    # spent MILLISECONDS (20 at least) of processor time since it came:
    # while a button is held the dialog loop never sleeps, so it spends that
    # much only once it has seen the press (its idle wake-ups cost a tenth
    # of a millisecond each). On a loaded machine wine's threads may keep it
    # from looking for longer than 0.2 s, and a press let go before it looked
    # would be lost.
    press_taken() {
        local start=$1 need=$((${2:-2} > 20 ? ${2:-2} : 20)) deadline=$((SECONDS + E2E_BOUND))
        nap 0.2
        until read_schedule && [ $((RUN_NS - start)) -ge $((need * 1000000)) ]; do
            editor_gone && return 0
            [ $SECONDS -lt $deadline ] || fail "the editor did not take a press within $E2E_BOUND s"
            nap 0.005
        done
    }
    wait_taken() { nap 0.2; }
    # Every press waits out the double-click wait, wherever it is.
    before_press() {
        local left=$((LAST_RELEASE_US + 350000 - ${EPOCHREALTIME/./})) pause
        printf -v pause '0.%06d' "$left"
        [ "$left" -le 0 ] || nap "$pause"
    }
    move() {
        xdo mousemove $((E2E_ORIGIN_X + $1 * E2E_SCALE)) $((E2E_ORIGIN_Y + $2 * E2E_SCALE))
        POINTER_X=$1 POINTER_Y=$2
        input_taken 20
    }
    away() {
        move 620 470
        move 639 479
    }
    screen_shows() {
        capture "$WORK/poll.xwd"
        $PIXELS is "$WORK/poll.xwd" $((E2E_ORIGIN_X + $1)) $((E2E_ORIGIN_Y + $2)) "$3" >/dev/null
    }
}

# The library centres its window on the screen.
wine_origin() {
    local size
    size=$(xdotool getdisplaygeometry) || return 0
    E2E_ORIGIN_X=$(((${size% *} - 640 * E2E_SCALE) / 2))
    E2E_ORIGIN_Y=$(((${size#* } - 480 * E2E_SCALE) / 2))
}
