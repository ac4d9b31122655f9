#!/usr/bin/env bash
# The map window on the demo scenario: what it shows matches the map files,
# the scenario and the pictures hex by hex; the arrows scroll and scroll
# back to the same picture; "Air" shows the air units; LOAD shows the map
# from its corner again, and the slider thumbs show it too, as they do while
# the tile set lies over the map and after; the pointer over a hex fills the
# hover box, which is empty again once a slider drag has taken the pointer
# over the map and back.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

# shot NAME: a capture with the pointer out of the way.
shot() {
    away
    capture "$WORK/$1.xwd"
}

same_as_start() {
    shot "$1"
    DIFFERENT=$($PIXELS differ "$WORK/start.xwd" "$WORK/$1.xwd" 0 54 554 479)
    [ "$DIFFERENT" -eq 0 ]
}

# expect_start_picture NAME WHAT: capture NAME shows the first picture again.
expect_start_picture() {
    poll "$E2E_BOUND" same_as_start "$1" || fail "$2: $DIFFERENT pixels unlike the first picture"
}

expect_view start 0 0 ground
grid=$($PIXELS count "$WORK/start.xwd" 0 54 554 479 3)
[ "$grid" -gt 1000 ] || fail "only $grid pixels of the grid colour"
expect_pixel "$WORK/start.xwd" 30 54 3 "top edge of hex 0,0"
expect_pixel "$WORK/start.xwd" 75 79 3 "top edge of hex 1,0"
note "the map window shows the map at 0,0"

click 414 39   # right arrow: two columns on
expect_view right 2 0 ground
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/right.xwd" 0 54 554 479)
[ "$changed" -gt 10000 ] || fail "the right arrow changed only $changed pixels"
click 186 39   # left arrow: back
expect_start_picture back "the left arrow"
note "right and left arrows"

click 571 413  # down arrow: one row on
expect_view down 0 1 ground
click 571 186  # up arrow: back
expect_start_picture up "the up arrow"
note "down and up arrows"

click 255 20   # "Air"
expect_view air 0 0 air
changed=$($PIXELS differ "$WORK/start.xwd" "$WORK/air.xwd" 0 54 554 479)
[ "$changed" -gt 0 ] || fail "the Air layer looks like the Ground layer"
click 205 20   # "Gnd"
expect_start_picture ground "back on the Ground layer"
note "the layer radios"

# The thumbs of both sliders, compared with another capture.
same_thumbs() { [ "$($PIXELS differ "$1" "$2" 200 28 399 50)" -eq 0 ] && [ "$($PIXELS differ "$1" "$2" 560 200 582 399)" -eq 0 ]; }
thumbs_as() {
    shot "$1"
    same_thumbs "$WORK/$2.xwd" "$WORK/$1.xwd"
}

for i in 1 2 3 4 5; do click 414 39; done   # away from the start,
click 571 413
shot scrolled
same_thumbs "$WORK/start.xwd" "$WORK/scrolled.xwd" && fail "the thumbs did not move with the arrows"
button LOAD    # and LOAD reads scenario 1 again and shows it from 0,0
expect_start_picture load "after LOAD"
poll "$E2E_BOUND" thumbs_as load-thumbs start || fail "after LOAD the slider thumbs do not show the view at 0,0"
note "LOAD, with the slider thumbs"

click 414 39
click 414 39
click 571 413
shot before-tiles
button TILES   # the tile set over the corner: the view and the thumbs at 0,0
poll "$E2E_BOUND" thumbs_as tiles start || fail "with the tile set laid the slider thumbs do not show the view at 0,0"
hex 2 2        # a tile picked: the view and the thumbs back where they were
poll "$E2E_BOUND" thumbs_as picked before-tiles || fail "after a tile pick the slider thumbs do not show the view again"
note "the slider thumbs through tile picking"

# Hover: the box is empty (no text inside its frame) until the pointer
# stands on a hex; then lines of text in colour 41 appear.
text_in_hover_box() { $PIXELS count "$1" 3 4 168 49 41; }
[ "$(text_in_hover_box "$WORK/ground.xwd")" -eq 0 ] || fail "the hover box shows text before any hover"
move 280 200
move 285 204
hover_text() {
    capture "$WORK/hover.xwd"
    [ "$(text_in_hover_box "$WORK/hover.xwd")" -gt 30 ]
}
poll "$E2E_BOUND" hover_text || fail "the hover box stays empty with the pointer over a hex"
note "the hover box"

# A drag of the column slider's thumb over the map and back onto the bar:
# while the slider follows the button the box reports the hexes passed
# over; let go on the bar, it must be empty.
move 300 39
mouse_down 1
move 300 150
move 305 205
poll "$E2E_BOUND" hover_text || fail "the hover box stays empty while the drag crosses the map"
move 250 39
mouse_up 1
no_hover_text() {
    capture "$WORK/let-go.xwd"
    [ "$(text_in_hover_box "$WORK/let-go.xwd")" -eq 0 ]
}
poll "$E2E_BOUND" no_hover_text || fail "after a slider drag let go on its bar the hover box still reports a hex"
note "the hover box after a slider drag"

press Escape
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
