#!/usr/bin/env bash
# Ends the system asks for, on the demo scenario with an unsaved edit:
# SIGTERM, SIGINT and SIGHUP sent at once after the edit end the editor
# with 128 + the signal and no core file, the recovery copy written first;
# a lost X session (the X server ended, the window's connection killed)
# ends it too, with status 1, the copy written, and the editor started
# again in the folder offers that copy.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"

# A victory hex: the edit, and what SAVE writes for it.
edit_scenario() {
    button VICT
    hex 9 3
    button VICT
}
start_editor "$WORK/demo" 1
edit_scenario
save_and_quit "$WORK/demo"
mkdir "$WORK/reference"
mv "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/reference/"

# A core file would land in the game folder, where the editor runs.
ulimit -c unlimited 2>/dev/null || true

ended_with() {
    wait_exit
    [ "$EDITOR_STATUS" -eq "$2" ] || fail "$1 ended the editor with status $EDITOR_STATUS, not $2"
    [ -z "$(find "$WORK/demo" -maxdepth 1 -name 'core*')" ] || fail "$1 left a core file"
    copy_holds "$WORK/reference" || fail "after $1 no recovery copy holds the edit"
    grep -q "unsaved edits are kept in" "$WORK/editor.out" || fail "$1: the console does not say where the edits are"
    rm -rf "$COPIES"
}

for signal in TERM:143 INT:130 HUP:129; do
    start_editor "$WORK/demo" 1
    edit_scenario
    kill -s "${signal%:*}" "$EDITOR_PID"
    ended_with "SIG${signal%:*}" "${signal#*:}"
done
note "SIGTERM, SIGINT and SIGHUP write the copy at once and end with 128 + the signal, no core"

# The X server ends under the editor.
start_editor "$WORK/demo" 1
edit_scenario
stop_xvfb
ended_with "the X server's end" 1
note "an editor whose X server ended writes its copy and ends"

# The window's connection killed (as xkill does); the copy is then offered
# by the next editor.
start_xvfb
start_editor "$WORK/demo" 1
edit_scenario
xdo windowkill "$(xdotool search --name '^thessedit' | head -n 1)"
wait_exit
[ "$EDITOR_STATUS" -eq 1 ] || fail "the killed window ended the editor with status $EDITOR_STATUS, not 1"
copy_holds "$WORK/reference" || fail "after the window was killed no recovery copy holds the edit"
start_editor "$WORK/demo" 1
grep -q "Ctrl+R in the editor restores them" "$WORK/editor.out" || fail "the next editor does not offer the copy"
note "an editor whose window was killed writes its copy, and the next editor offers it"

# A drag on the map, the button still down: the copy follows it, and a kill
# meanwhile leaves what it painted to the next editor.
stop_editor
rm -rf "$COPIES"
start_editor "$WORK/demo" 1
button TERR
click 275 327  # Done: the brush paints zeros
move 30 129
mouse_down 1
for x in 75 120 165 210; do move "$x" $((129 + (x / 45 % 2) * 25)); done
poll "$E2E_BOUND" eval 'ls "$COPIES"/*/recovery-*.copy >/dev/null 2>&1' ||
    fail "no recovery copy while the drag goes on"
kill -9 "$EDITOR_PID"
{ wait "$EDITOR_PID"; } 2>/dev/null
EDITOR_PID=
start_editor "$WORK/demo" 1
grep -q "Ctrl+R in the editor restores them" "$WORK/editor.out" || fail "the drag killed left nothing to restore"
note "a drag is copied while the button is down"
