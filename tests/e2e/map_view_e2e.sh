#!/usr/bin/env bash
# The map window on the demo scenario: what it shows matches the map files,
# the scenario and the pictures hex by hex; the arrows scroll and scroll
# back to the same picture; "Air" shows the air units; the pointer over a
# hex fills the hover box.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
VIEW="python3 $E2E_DIR/gamefiles.py view $WORK/demo 1"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

# expect_view CAPTURE LEFT TOP ground|air
expect_view() {
    local out
    out=$($VIEW "$@") || fail "map window with the view at $2,$3 ($4): $out"
}

# shot NAME: a capture with the pointer out of the way.
shot() {
    away
    capture "$WORK/$1.xwd"
}

shot start
expect_view "$WORK/start.xwd" 0 0 ground
grid=$($PIXELS count "$WORK/start.xwd" 0 54 554 479 3)
[ "$grid" -gt 1000 ] || fail "only $grid pixels of the grid colour"
expect_pixel "$WORK/start.xwd" 30 54 3 "top edge of hex 0,0"
expect_pixel "$WORK/start.xwd" 75 79 3 "top edge of hex 1,0"
note "the map window shows the map at 0,0"

click 414 39   # right arrow: two columns on
shot right
expect_view "$WORK/right.xwd" 2 0 ground
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/right.xwd" 0 54 554 479)
[ "$changed" -gt 10000 ] || fail "the right arrow changed only $changed pixels"
click 186 39   # left arrow: back
shot back
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/back.xwd" 0 54 554 479)
[ "$changed" -eq 0 ] || fail "the left arrow left $changed pixels unlike the first picture"
note "right and left arrows"

click 571 413  # down arrow: one row on
shot down
expect_view "$WORK/down.xwd" 0 1 ground
click 571 186  # up arrow: back
shot up
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/up.xwd" 0 54 554 479)
[ "$changed" -eq 0 ] || fail "the up arrow left $changed pixels unlike the first picture"
note "down and up arrows"

click 255 20   # "Air"
shot air
expect_view "$WORK/air.xwd" 0 0 air
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/air.xwd" 0 54 554 479)
[ "$changed" -gt 0 ] || fail "the Air layer looks like the Ground layer"
click 205 20   # "Gnd"
shot ground
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/ground.xwd" 0 54 554 479)
[ "$changed" -eq 0 ] || fail "back on the Ground layer $changed pixels differ"
note "the layer radios"

# Hover: the box is empty (no text inside its frame) until the pointer
# stands on a hex; then lines of text in colour 41 appear.
text_in_hover_box() { $PIXELS count "$1" 3 4 168 49 41; }
[ "$(text_in_hover_box "$WORK/ground.xwd")" -eq 0 ] || fail "the hover box shows text before any hover"
xdotool mousemove 280 200
sleep 0.2
xdotool mousemove 285 204
hover_text() {
    capture "$WORK/hover.xwd"
    [ "$(text_in_hover_box "$WORK/hover.xwd")" -gt 30 ]
}
poll 5 hover_text || fail "the hover box stays empty with the pointer over a hex"
note "the hover box"

press Escape
wait_exit 10
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
