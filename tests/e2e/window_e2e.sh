#!/usr/bin/env bash
# The editor's window on a large display: a normal window of the editor's
# own size (640 x 480 enlarged twice here), never the whole display, with
# and without a window manager; --fullscreen takes the whole display. And
# the command line: --help and --version answer with status 0, an argument
# that is neither a number nor an option gets the usage and status 2.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo "$WORK/demo"

run_console "$WORK/demo" --help
[ "$CONSOLE_STATUS" -eq 0 ] || fail "--help ended with status $CONSOLE_STATUS"
case $CONSOLE_OUT in *"Usage: thessedit [NUMBER]"*THESSEDIT_SCALE*F1*) ;; *) fail "--help printed: $CONSOLE_OUT" ;; esac
run_console "$WORK/demo" --version
[ "$CONSOLE_STATUS" -eq 0 ] || fail "--version ended with status $CONSOLE_STATUS"
case $CONSOLE_OUT in "thessedit "*) ;; *) fail "--version printed: $CONSOLE_OUT" ;; esac
for wrong in abc 12x --fast; do
    run_console "$WORK/demo" "$wrong" 2>/dev/null
    [ "$CONSOLE_STATUS" -eq 2 ] || fail "$wrong ended with status $CONSOLE_STATUS, not 2"
done
note "--help, --version and wrong arguments"

start_xvfb 1600x1200

# The width x height of the editor's own window (empty while none shows),
# found by its title ("thessedit - scenario 1").
window_size() {
    local id
    id=$(xdotool search --onlyvisible --name '^thessedit( - |$)' 2>/dev/null | head -n 1)
    [ -n "$id" ] && xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# The largest window on the screen other than the root, as WIDTHxHEIGHT.
largest_top_window() {
    xwininfo -root -children | awk '/^ +0x/ { if (match($0, /[0-9]+x[0-9]+\+/)) { s = substr($0, RSTART, RLENGTH - 1);
        split(s, d, "x"); if (d[1] * d[2] > best) { best = d[1] * d[2]; size = s } } } END { print size }'
}

window_is() { SIZE=$(window_size) && [ "$SIZE" = "$1" ]; }
largest_is() { LARGEST=$(largest_top_window) && [ "$LARGEST" = "$1" ]; }

start_in_window() {
    (cd "$WORK/demo" && exec "$THESSEDIT" "$@") >"$WORK/editor.out" 2>"$WORK/editor.err" &
    EDITOR_PID=$!
    EDITOR_STATUS=
}

# What there is on the display when a window does not show: whether the
# editor and the window manager still run, and the top windows.
display_state() {
    local wm=
    [ -z "${WM_PID:-}" ] || wm="; window manager ${WM_PID} $(kill -0 "$WM_PID" 2>/dev/null && echo runs || echo ended):
$(cat "$WORK/openbox.log")"
    echo "editor $(editor_running && echo runs || echo ended)$wm"
    xwininfo -root -children 2>&1 | sed -n '1,12p'
}

stop_editor() {
    kill -9 "$EDITOR_PID" 2>/dev/null
    { wait "$EDITOR_PID"; } 2>/dev/null
    EDITOR_PID=
}

start_in_window 1
poll "$E2E_BOUND" window_is 1280x960 ||
    fail "without a window manager the editor's window is ${SIZE:-not shown}, not 1280x960; $(display_state)"
largest_is 1280x960 || fail "without a window manager a window of $LARGEST covers the display"
stop_editor
note "without a window manager: a 1280 x 960 window"

start_in_window --fullscreen 1
poll "$E2E_BOUND" largest_is 1600x1200 || fail "--fullscreen did not take the whole display (largest window: $LARGEST)"
stop_editor
note "--fullscreen takes the whole display"

# Openbox runs its start-up command once it has started up (taken over the
# screen, managed the windows already there); its first root property comes
# earlier than that.
openbox --sm-disable --startup "touch '$WORK/openbox-ready'" >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_running() {
    [ -e "$WORK/openbox-ready" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
poll "$E2E_BOUND" wm_running || fail "the window manager did not start: $(cat "$WORK/openbox.log")"
start_in_window 1
poll "$E2E_BOUND" window_is 1280x960 ||
    fail "under a window manager the editor's window is ${SIZE:-not shown}, not 1280x960; $(display_state)"
stop_editor
kill "$WM_PID" 2>/dev/null
{ wait "$WM_PID"; } 2>/dev/null
note "under a window manager: a 1280 x 960 window"
