#!/usr/bin/env bash
# Start-up under a real X screen: the main screen's colours where the
# widgets stand, an empty map window without a scenario, a drawn map with
# the demo scenario, and the two ways out (Esc and EXIT), both status 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# Pixels every main screen shows, whatever map is loaded.
check_main_screen() {
    local shot=$1
    for point in "0 0" "0 53" "586 100" "639 200" "560 150"; do
        expect_pixel "$shot" $point 8 "screen background at $point"
    done
    # Scroll arrows: colour 33 on the triangle, 38 around it.
    expect_pixel "$shot" 176 39 33 "left arrow tip"
    expect_pixel "$shot" 180 30 38 "left arrow ground"
    expect_pixel "$shot" 424 39 33 "right arrow tip"
    expect_pixel "$shot" 423 30 38 "right arrow ground"
    expect_pixel "$shot" 571 196 33 "up arrow base"
    expect_pixel "$shot" 562 177 38 "up arrow ground"
    expect_pixel "$shot" 571 404 33 "down arrow base"
    expect_pixel "$shot" 562 423 38 "down arrow ground"
    # Operation buttons: the face colour inside, clear of the label.
    for y in 170 190 210 230 250 270 290 310 330 350 370 390 410 430 450; do
        expect_pixel "$shot" 592 $((y + 2)) 54 "button face at y $y"
    done
    local text
    text=$($PIXELS count "$shot" 432 4 628 48 41)
    [ "$text" -gt 20 ] || fail "the status box shows no text in colour 41"
}

# No argument: nothing is read but the pictures, equipment and names, and
# the map window is all map background.
mkdir "$WORK/empty"
make_demo "$WORK/demo"
cp "$WORK/demo/"*.shp "$WORK/demo/thesequp.eqp" "$WORK/demo/Mapnames.str" "$WORK/empty/"
start_editor "$WORK/empty"
capture "$WORK/empty.xwd"
check_main_screen "$WORK/empty.xwd"
out=$($PIXELS all "$WORK/empty.xwd" 0 54 554 479 149) || fail "empty map window: $out"
note "main screen without a scenario"

# Esc ends the editor with status 0.
move 300 300
press Escape
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
note "Esc ends with status 0"

# The demo scenario: the map window shows a map (tiles, grid), not just its
# background, and the widgets stand as before.
start_editor "$WORK/demo" 1
capture "$WORK/demo.xwd"
check_main_screen "$WORK/demo.xwd"
background=$($PIXELS count "$WORK/demo.xwd" 0 54 554 479 149)
[ "$background" -lt 20000 ] || fail "the map window shows $background background pixels with a 40 x 30 map"
# Above the first hex of column 1 no hex is drawn: the map background.
expect_pixel "$WORK/demo.xwd" 60 60 149 "map background above column 1"
grid=$($PIXELS count "$WORK/demo.xwd" 0 54 554 479 3)
[ "$grid" -gt 1000 ] || fail "the map window shows only $grid pixels of the hex grid colour"
note "main screen with the demo scenario"

# A click on EXIT ends the editor with status 0.
click 612 457
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "EXIT ended the editor with status $EDITOR_STATUS"
[ ! -e "$WORK/demo/Game000.scn" ] || fail "EXIT saved the scenario"
note "EXIT ends with status 0"
