#!/usr/bin/env bash
# Unsaved edits with real clicks and keys on the demo scenario. The title
# marks them. Esc, EXIT and the window's close button ask once (the status
# box shows the four lines of the question, the editor runs on) and end the
# editor at the next press, with status 0; a click elsewhere in between
# means the next EXIT asks again. After a kill -9 the recovery copy is left
# behind: started again in the same folder, the editor says so, and Ctrl+R
# then SAVE write byte for byte what SAVE wrote for the same edits before.
# A damaged copy is reported and left exactly as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
CLOSE_WINDOW=$(dirname "$THESSEDIT")/e2e_close_window
[ -x "$CLOSE_WINDOW" ] || fail "no e2e_close_window beside the editor"

title_is() { [ "$(xdotool search --name '^thessedit' getwindowname 2>/dev/null | head -n 1)" = "$1" ]; }

# The status box holds text in its fourth line only while it asks.
status_lines() {
    capture "$WORK/status.xwd"
    [ "$($PIXELS count "$WORK/status.xwd" 432 30 628 37 41)" -gt 20 ]
}
status_asks() { status_lines; }
status_quiet() { ! status_lines; }

expect_question() {
    poll "$E2E_BOUND" status_asks || fail "$1: the status box does not ask"
    editor_running || { collect_status; fail "$1 ended the editor with unsaved edits (status $EDITOR_STATUS)"; }
}

expect_end() {
    wait_exit
    [ "$EDITOR_STATUS" -eq 0 ] || fail "$1 ended the editor with status $EDITOR_STATUS"
}

esc() {
    move 300 300
    press Escape
    away
}

# A victory hex, an Allied owner and a unit's strength.
edit_scenario() {
    button VICT
    hex 9 3
    button VICT
    button OWNER
    hex 10 4 3
    button OWNER
    button STR
    hex 6 6
    button STR
}

saved_files() { echo "$1/Game000.scn" "$1/Map00.set" "$1/Map00.stm"; }

# Esc asks, Esc again ends.
start_editor "$WORK/demo" 1
poll "$E2E_BOUND" title_is "thessedit - scenario 1" || fail "the title does not name scenario 1"
edit_scenario
poll "$E2E_BOUND" title_is "thessedit - scenario 1 *" || fail "the title does not mark the unsaved edits"
esc
expect_question "one Esc"
esc
expect_end "a second Esc"
note "Esc asks once with unsaved edits, and the second Esc ends the editor"

# Esc with a modifier is Esc, and so is Ctrl+[, which types the same
# character: each asks, and a click elsewhere drops the question. An Esc
# held down asks once: the keyboard's repeats never answer it.
start_editor "$WORK/demo" 1
edit_scenario
for key in shift+Escape ctrl+Escape ctrl+bracketleft; do
    move 300 300
    press "$key"
    away
    expect_question "$key"
    click 300 300
    poll "$E2E_BOUND" status_quiet || fail "a click elsewhere left the question of $key in the status box"
done
# The presses the X server sends the window the library draws in (a child of
# the editor's window), counted by a second client.
key_presses() { grep -c 'KeyPress event' "$WORK/xev.out"; }
drawn_in=$(xwininfo -children -id "$(xdotool search --name '^thessedit' | head -n 1)" | awk '$1 ~ /^0x/ { print $1; exit }')
xev -id "$drawn_in" -event keyboard >"$WORK/xev.out" 2>&1 &
xev=$!
move 300 300
xdo keydown Escape
poll "$E2E_BOUND" eval 'editor_gone || [ "$(key_presses)" -ge 4 ]' || fail "the X server does not repeat a key held down"
xdo keyup Escape
kill "$xev"
wait_idle "an Esc held down"
editor_running || { collect_status; fail "an Esc held down ended the editor (status $EDITOR_STATUS)"; }
expect_question "an Esc held down"
esc
expect_end "Esc pressed again after one held down"
note "Shift+Esc, Ctrl+Esc and Ctrl+[ ask as Esc does, and an Esc held down asks once"

# EXIT asks; a click on the map (no operation chosen) drops the question,
# so EXIT asks again; the next EXIT ends.
start_editor "$WORK/demo" 1
edit_scenario
button EXIT
expect_question "one EXIT"
click 300 300
poll "$E2E_BOUND" status_quiet || fail "a click elsewhere left the question in the status box"
button EXIT
expect_question "EXIT after a click elsewhere"
button EXIT
expect_end "EXIT pressed again"
note "EXIT asks, a click elsewhere drops the question, EXIT twice ends"

# The window's close button is EXIT: at once without unsaved edits, asked
# with them.
start_editor "$WORK/demo" 1
"$CLOSE_WINDOW" thessedit || fail "no window of the editor to close"
expect_end "the close button without unsaved edits"
start_editor "$WORK/demo" 1
edit_scenario
"$CLOSE_WINDOW" thessedit
expect_question "the close button"
"$CLOSE_WINDOW" thessedit
expect_end "the close button pressed again"
note "the window's close button is EXIT, the question included"

# What SAVE writes for the edits, then the same edits killed before a SAVE.
start_editor "$WORK/demo" 1
edit_scenario
button SAVE
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE wrote no files"
poll "$E2E_BOUND" title_is "thessedit - scenario 0" || fail "after SAVE the title does not name scenario 0"
mkdir "$WORK/reference"
mv $(saved_files "$WORK/demo") "$WORK/reference/"
esc
expect_end "Esc after SAVE"  # saved: one press ends it
[ -z "$(ls -A "$COPIES"/*/ 2>/dev/null)" ] || fail "a recovery copy outlived the editor's normal end"

# The same edits, and the editor killed once its recovery copy holds them.
edit_and_kill() {
    start_editor "$WORK/demo" 1
    edit_scenario
    poll "$E2E_BOUND" copy_holds "$WORK/reference" || fail "the recovery copy does not come to hold the edits"
    kill -9 "$EDITOR_PID"
    { wait "$EDITOR_PID"; } 2>/dev/null
    EDITOR_PID=
}

edit_and_kill
start_editor "$WORK/demo" 1
grep -q "Ctrl+R in the editor restores them" "$WORK/editor.out" || fail "start-up does not report the recovery copy"
move 300 300
press ctrl+r
poll "$E2E_BOUND" title_is "thessedit - scenario 1 *" || fail "Ctrl+R restored no unsaved edits"
button SAVE
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE after Ctrl+R wrote no files"
for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/demo/$file" "$WORK/reference/$file" || fail "after Ctrl+R, SAVE wrote another $file"
done
esc
expect_end "Esc after the restore was saved"
[ -z "$(ls -A "$COPIES"/*/ 2>/dev/null)" ] || fail "copies are left after the restore was saved: $(ls "$COPIES"/*/)"
note "killed after edits, restarted: Ctrl+R and SAVE write what SAVE wrote for the same edits"

# A damaged copy: reported at start-up, left as it was.
rm -f $(saved_files "$WORK/demo")
edit_and_kill
copy=$(ls "$COPIES"/*/recovery-*.copy)
python3 -c 'import sys; p = sys.argv[1]; d = bytearray(open(p, "rb").read()); d[len(d) // 2] ^= 0x10; open(p, "wb").write(d)' "$copy"
cp "$copy" "$WORK/damaged"
start_editor "$WORK/demo" 1
grep -q "cannot be read" "$WORK/editor.out" || fail "start-up does not report the damaged copy"
edit_scenario
esc
expect_question "Esc with a damaged copy about"
esc
expect_end "a second Esc"
cmp -s "$copy" "$WORK/damaged" || fail "the damaged copy was changed or removed"
note "a damaged recovery copy is reported and left as it was"
