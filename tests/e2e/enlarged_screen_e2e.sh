#!/usr/bin/env bash
# The window enlarged twice on a 1280 x 960 screen against the window of
# today on a 640 x 480 screen: the same session of real clicks (a victory hex, strength, the terrain dialog, a terrain
# drag over four hexes, a unit picked up and put down) runs once at factor 1
# and once at factor 2 on a fresh copy of the demo data, the second at
# doubled pointer positions. Every picture taken at factor 2 must be the
# factor-1 picture with every pixel doubled (outside the pointer's corner),
# and SAVE must write the same bytes.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

session() {
    export THESSEDIT_SCALE=$1 E2E_SCALE=$1
    demo_session "$WORK/demo$1" "$1"
}

# A window smaller than the screen stands in its middle: each factor gets
# a screen of its window's size.
start_xvfb 640x480
session 1
stop_xvfb
start_xvfb 1280x960
session 2

# The pointer rests at the bottom-right corner: its sprite covers the last
# 6 x 6 pixels of the enlarged window and 6 x 6 at factor 1.
for name in start terrain-dialog edited; do
    differing=$($PIXELS enlarged "$WORK/$name-1.xwd" "$WORK/$name-2.xwd" 2 628 468)
    [ "$differing" = 0 ] || fail "$name: $differing pixels of the enlarged window are not the doubled screen"
    note "$name: the window at factor 2 is the factor-1 screen doubled"
done
# The drag painted: the tile of hex 2, 1, in its middle, is no longer there.
[ "$($PIXELS differ "$WORK/start-1.xwd" "$WORK/edited-1.xwd" 110 119 130 139)" != 0 ] ||
    fail "the terrain drag changed nothing"
for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/demo1/$file" "$WORK/demo2/$file" || fail "$file saved at factor 2 differs from factor 1"
done
note "SAVE wrote the same bytes at factors 1 and 2"
