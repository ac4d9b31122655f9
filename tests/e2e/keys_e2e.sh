#!/usr/bin/env bash
# The main screen's keys with real key presses and wheel clicks: the arrows,
# Page Up and Page Down and the wheel (with Shift, columns) scroll the map as
# the scroll arrows do, the same keys inside a dialog edit its fields and
# leave the map alone, F1 shows the keys and Esc takes it away, Ctrl+S
# saves scenario 0 byte for byte as the SAVE button does, and Ctrl+Shift+S
# saves the same under number 17 (the map header naming map 17).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

# The keys go to the window under the pointer: over the map, where no
# button takes them.
move 300 300
press Right
expect_view right 2 0
press Down Down
expect_view down 2 2
press Next
expect_view page-down 2 10
press Prior
expect_view page-up 2 2
press Left
expect_view left 0 2
note "arrows and Page Up, Page Down"

wheel() {
    move 300 300
    xdo click "$1"
    wait_idle "a wheel click"
}
wheel 5
wheel 5
expect_view wheel-down 0 4
wheel 4
expect_view wheel-up 0 3
move 300 300
xdo keydown shift click 5 click 5 keyup shift
wait_idle "the wheel with Shift"
expect_view shift-wheel 4 3
note "the wheel scrolls rows, with Shift columns"

# Inside the terrain dialog the arrows move the field's cursor: the map
# stays where it is.
button TERR
terrain_dialog_up() { screen_shows 205 300 88; }
poll "$E2E_BOUND" terrain_dialog_up || fail "the terrain dialog did not open"
move 290 217
press Right Right Down Next
press Escape
poll "$E2E_BOUND" main_screen_up || fail "the main screen did not come back after the terrain dialog"
button TERR   # ends the terrain mode
expect_view after-dialog 4 3
note "inside a dialog the keys leave the map alone"

move 300 300
press F1
keys_dialog_up() { screen_shows 25 45 69 && screen_shows 590 390 8; }
poll "$E2E_BOUND" keys_dialog_up || fail "F1 showed no keys dialog"
text=$($PIXELS count "$WORK/poll.xwd" 36 70 604 400 15)
[ "$text" -gt 500 ] || fail "the keys dialog shows little text ($text pixels)"
press Escape
expect_view after-keys 4 3
note "F1 shows the keys, Esc closes them"

# Ctrl+S writes what the SAVE button writes (each file appears whole: it
# is renamed into place once written).
move 300 300
press ctrl+s
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "Ctrl+S wrote no Game000.scn, Map00.set and Map00.stm"
mkdir "$WORK/by-key"
cp "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/by-key/"
rm "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
button SAVE
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE wrote no files"
for f in Game000.scn Map00.set Map00.stm; do
    poll "$E2E_BOUND" cmp -s "$WORK/by-key/$f" "$WORK/demo/$f" || fail "$f from Ctrl+S differs from SAVE's"
done
note "Ctrl+S saves as SAVE does"

# Ctrl+Shift+S: the form starts at the scenario's number (1); 17 and Enter.
move 300 300
press ctrl+shift+s
form_up() { screen_shows 152 267 88; }
poll "$E2E_BOUND" form_up || fail "Ctrl+Shift+S showed no form"
press BackSpace BackSpace BackSpace
type_text 17
press Return
saved_17() { [ -f "$WORK/demo/Game017.scn" ] && [ -f "$WORK/demo/Map17.set" ] && [ -f "$WORK/demo/Map17.stm" ]; }
poll "$E2E_BOUND" saved_17 || fail "Save as 17 wrote no Game017.scn, Map17.set and Map17.stm"
cmp -s "$WORK/by-key/Game000.scn" "$WORK/demo/Game017.scn" || fail "Game017.scn differs from Game000.scn"
cmp -s "$WORK/by-key/Map00.stm" "$WORK/demo/Map17.stm" || fail "Map17.stm differs from Map00.stm"
python3 - "$WORK/by-key/Map00.set" "$WORK/demo/Map17.set" <<'PY' || fail "Map17.set is not Map00.set with the digits 17"
import sys
a, b = (bytearray(open(p, 'rb').read()) for p in sys.argv[1:3])
assert b[51:53] == b'17' and b[84:86] == b'17', bytes(b[41:60])
for i in (51, 52, 84, 85):
    a[i] = b[i]
assert a == b
PY
poll "$E2E_BOUND" main_screen_up || fail "the main screen did not come back after Save as"
note "Ctrl+Shift+S saves under number 17"

move 300 300
press Escape
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
