#!/usr/bin/env bash
# The main screen's keys with real key presses and wheel clicks: the arrows,
# Page Up and Page Down and the wheel (with Shift, columns) scroll the map as
# the scroll arrows do, the same keys inside a dialog edit its fields and
# leave the map alone, F1 shows the keys and Esc takes it away, and Ctrl+S
# saves scenario 0 byte for byte as the SAVE button does.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
VIEW="python3 $E2E_DIR/gamefiles.py view $WORK/demo 1"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

view_matches() {
    away
    capture "$WORK/$1.xwd"
    VIEW_PROBLEMS=$($VIEW "$WORK/$1.xwd" "$2" "$3" ground)
}

# expect_view NAME LEFT TOP: the map window shows the map from LEFT, TOP.
expect_view() {
    poll "$E2E_BOUND" view_matches "$@" || fail "$1: the map window does not show the view at $2,$3: $VIEW_PROBLEMS"
}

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

move 300 300
press Escape
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
