#!/usr/bin/env bash
# The Windows build under wine against the Linux build, on the same demo
# data: the session of real clicks of the enlarged-screen test (a victory
# hex, strength, the terrain dialog, a terrain drag, a unit picked up and put
# down, SAVE, Esc) runs once with the Linux editor on a 640 x 480 screen and
# once with thessedit.exe in the middle of a 1024 x 768 screen. The window's
# pictures must be the Linux screen's and SAVE must write the same bytes.
# Then a scenario file dropped on the program (its path as the argument)
# opens from its folder, and a save into a read-only Game000.scn fails as it
# does on Linux: the same status box, the old bytes kept, no map file made.
# Last, under a window manager, Esc and EXIT end the editor.
#   bash tests/e2e/wine_session.sh THESSEDIT THESSDEMO THESSEDIT.EXE
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
windows_editor=${3:?usage: $0 THESSEDIT THESSDEMO THESSEDIT.EXE}
export THESSEDIT_SCALE=1

# read_only_save FOLDER TAG [SETTLED]: scenario 1 opened, a victory hex
# marked, SAVE with Game000.scn present but read-only; the screen afterwards
# is read-only-TAG, taken once SETTLED succeeds (the editor idle, unless
# given).
read_only_save() {
    local folder=$1
    make_demo "$folder"
    cp "$folder/Game001.scn" "$folder/Game000.scn"
    chmod 444 "$folder/Game000.scn"
    start_editor "$folder" 1
    button VICT
    hex 9 3
    button VICT
    button SAVE
    if [ -n "${3:-}" ]; then
        poll "$E2E_BOUND" "$3" "$2" || fail "$2: the status box did not settle on the failed save within $E2E_BOUND s"
    else
        shot "read-only-$2"
    fi
    cmp -s "$folder/Game001.scn" "$folder/Game000.scn" || fail "$2: the read-only Game000.scn was changed"
    [ ! -e "$folder/Map00.set" ] && [ ! -e "$folder/Map00.stm" ] ||
        fail "$2: a save that could not replace Game000.scn wrote map files"
    stop_editor
}

start_xvfb 640x480
demo_session "$WORK/linux" linux
read_only_save "$WORK/linux-read-only" linux
stop_xvfb

use_wine "$windows_editor"
start_xvfb 1024x768
demo_session "$WORK/windows" windows

# What the editor keeps for itself (the recovery copy while there are unsaved
# edits, the recent units) lives in the user's state folder, never among the
# game's files.
strays=$(cd "$WORK/windows" && ls -A | grep -v -i -e '\.shp$' -e '\.eqp$' -e '\.str$' -e '\.scn$' -e '\.set$' -e '\.stm$')
[ -z "$strays" ] || fail "the editor under wine left in the game folder: $strays"
[ -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/thessedit/recent-units" ] ||
    fail "the recent units are not kept in %LOCALAPPDATA%\\thessedit"
note "under wine the editor keeps its own files in %LOCALAPPDATA%, not in the game folder"

# The pointer rests in the window's bottom-right corner, over its last 6 x 6
# pixels on both.
window_differs() {
    $PIXELS window "$WORK/$1-linux.xwd" "$WORK/$1-windows.xwd" "$E2E_ORIGIN_X" "$E2E_ORIGIN_Y" 628 468
}
same_window() {
    local differing
    differing=$(window_differs "$1")
    [ "$differing" = 0 ] || fail "$1: $differing pixels of the window under wine differ from the Linux screen"
    note "$1: the window under wine shows what the Linux editor shows"
}
# Under wine the status box's text reaches the window in wine's own time:
# the screen is taken again until it shows what the Linux editor showed.
shows_as_linux() {
    shot "read-only-$1"
    [ "$(window_differs read-only)" = 0 ]
}
for name in start terrain-dialog edited; do
    same_window "$name"
done
for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/linux/$file" "$WORK/windows/$file" || fail "$file saved under wine differs from the Linux build's"
done
note "SAVE under wine wrote the bytes the Linux build writes"

# A dropped file: started elsewhere with the file's Windows path.
make_demo "$WORK/dropped"
dropped=$(winepath -w "$WORK/dropped/Game001.scn" 2>/dev/null) || fail "winepath could not name the scenario file"
start_editor "$WORK" "$dropped"
shot start-dropped
$PIXELS window "$WORK/start-linux.xwd" "$WORK/start-dropped.xwd" "$E2E_ORIGIN_X" "$E2E_ORIGIN_Y" 628 468 |
    grep -qx 0 || fail "a dropped Game001.scn did not open scenario 1 as 'thessedit 1' does"
note "a dropped Game001.scn opens scenario 1 from its folder"
stop_editor

read_only_save "$WORK/windows-read-only" windows shows_as_linux
same_window read-only
note "a save into a read-only Game000.scn fails under wine as on Linux and keeps its bytes"

# Under a window manager, as users run it (the window where the manager puts
# it): Esc ends the editor, and so does EXIT.
openbox --sm-disable --startup "touch '$WORK/openbox-ready'" >"$WORK/openbox.log" 2>&1 &
window_manager=$!
poll "$E2E_BOUND" eval '[ -e "$WORK/openbox-ready" ]' || fail "the window manager did not start: $(cat "$WORK/openbox.log")"
make_demo "$WORK/managed"
window_placed() {
    local id info
    id=$(xdotool search --name '^thessedit - scenario' 2>/dev/null | head -n 1)
    [ -n "$id" ] && info=$(xwininfo -id "$id" 2>/dev/null) || return 1
    [[ $info == *"Width: 640"* && $info == *"Height: 480"* ]] || return 1
    E2E_ORIGIN_X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    E2E_ORIGIN_Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
}
managed_editor() {
    (cd "$WORK/managed" && exec wine "$THESSEDIT" 1) >"$WORK/editor.out" 2>"$WORK/editor.err" &
    EDITOR_PID=$! EDITOR_STATUS= HELD_BUTTONS=
    poll "$E2E_BOUND" window_placed || fail "under a window manager the editor's window did not show"
    poll "$E2E_BOUND" main_screen_up || fail "under a window manager the main screen was not drawn"
    away
}
for way in Esc EXIT; do
    managed_editor
    if [ "$way" = Esc ]; then
        move 300 300
        press Escape
    else
        button EXIT
    fi
    wait_exit
    [ "$EDITOR_STATUS" -eq 0 ] || fail "$way under a window manager ended the editor with status $EDITOR_STATUS"
done
kill "$window_manager"
{ wait "$window_manager"; } 2>/dev/null
note "under a window manager Esc and EXIT end the editor"
