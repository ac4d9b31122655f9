#!/usr/bin/env bash
# Many hexes at once with real modifiers, keys and drags on the demo
# scenario: a terrain drag with the 7-hex brush and a Shift fill of what it
# painted, an owner blob filled Allied with Shift and the right button, a
# Ctrl drag copied and pasted at a column of the other parity, a hex cut
# with Ctrl+click and pasted back, units deleted, Esc clearing the
# selection. SAVE then writes exactly what the same edits write when made
# hex by hex with plain clicks and drags.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

# Where hex (column, row) is drawn, the view at 0,0: its middle.
hex_x() { echo $(($1 * 45 + 30)); }
hex_y() { echo $((54 + $2 * 50 + 25 + ($1 % 2) * 25)); }

# drag_hexes C0 R0 C1 R1: the left button pressed on one hex, held while the
# pointer goes to the other, let go there.
drag_hexes() {
    move "$(hex_x "$1")" "$(hex_y "$1" "$2")"
    mouse_down 1
    move "$(hex_x "$3")" "$(hex_y "$3" "$4")"
    mouse_up 1
}

# key_at X Y KEY: a key typed with the pointer at (X, Y).
key_at() {
    move "$1" "$2"
    press "$3"
}

# terrain_brush TYPE ROAD TILE NAME SIDE: TERR, the brush typed in, Done.
terrain_brush() {
    button TERR
    wait_pixel 205 345 88 "TERR opened no dialog"
    replace_text 278 217 "$1"
    replace_text 278 232 "$2"
    replace_text 278 247 "$3"
    replace_text 278 262 "$4"
    replace_text 278 277 "$5"
    click 275 327  # Done
}

save_into() {
    rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
    button SAVE
    poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE wrote no files"
    wait_idle "SAVE"
    mkdir -p "$WORK/$1"
    mv "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/$1/"
    move 300 300
    press Escape
    wait_exit
    [ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
}

make_demo "$WORK/demo"

# ---- many hexes at once -------------------------------------------------------
start_editor "$WORK/demo" 1

# The 7-hex brush dragged along row 2 over columns 0 to 3 paints 14 hexes;
# a Shift click fills exactly those (tile 9 of type 77 is nowhere else).
terrain_brush 77 0 9 0 0
press 2
drag_on_row 2 75 120 165
button TERR
terrain_brush 77 0 11 0 0
held shift hex 2 2
button TERR

# An Axis blob of 7 hexes in Allied land, filled Allied.
button OWNER
hex 9 2
held shift hex 9 2 3
button OWNER

# Hexes 0..1, 4..5 with the U-boat copied; pasted with the pointer in the
# left half of odd column 7, so they land at column 6, row 4.
held ctrl drag_hexes 0 4 1 5
press ctrl+c
key_at $(($(hex_x 7) - 10)) "$(hex_y 7 4)" ctrl+v

# The fighter's hex cut with Ctrl+click and pasted back where it was.
held ctrl hex 11 7
press ctrl+x
key_at "$(hex_x 11)" "$(hex_y 11 7)" ctrl+v

# Two ships and a battalion on row 6, in the victory mode: selected,
# outlined, their units deleted; Esc then clears the selection, the status
# box shows the mode's count again and the editor goes on.
button VICT
shot mode
held ctrl drag_hexes 3 6 6 6
away
capture "$WORK/selected.xwd"
expect_pixel "$WORK/selected.xwd" 165 379 14 "the selection's outline over hex 3,6"
press Delete
move 300 300
press Escape
away
capture "$WORK/cleared.xwd"
editor_running || fail "Esc with a selection ended the editor"
$PIXELS is "$WORK/cleared.xwd" 165 379 14 >/dev/null && fail "Esc left the selection's outline"
[ "$($PIXELS differ "$WORK/mode.xwd" "$WORK/cleared.xwd" 430 2 630 50)" -eq 0 ] ||
    fail "after Esc the status box does not show the victory mode's status again"
button VICT
note "Ctrl + drag outlines the selection, Esc clears it, the mode's status comes back and the editor goes on"
save_into many

# ---- the same, hex by hex -----------------------------------------------------------
start_editor "$WORK/demo" 1

terrain_brush 77 0 11 0 0
drag_on_row 1 75 120 165
drag_on_row 2 75 120 165
drag_on_row 3 75 120 165
hex 4 2
hex 4 3
button TERR

# The pasted hexes: the sea of hex 0,4, picked and painted.
button TERR
click 275 327  # Done
hex 0 4 3
hex 6 4
hex 7 4
hex 6 5
hex 7 5
button TERR

button OWNER
for at in "9 2" "8 2" "9 1" "10 2" "10 3" "9 3" "8 3"; do
    hex $at 3
done
button OWNER

# The U-boat picked up and put back, and its copy put down; the ships and
# the battalion picked up.
button PLACE
hex 1 4 3
hex 1 4
hex 7 4
hex 3 6 3
hex 6 6 3
button PLACE

# The fighter, an Allied air unit, picked up and put back.
click 255 20  # Air
click 305 7   # Allied
button PLACE
hex 11 7 3
hex 11 7
button PLACE
save_into by-hand

for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/many/$file" "$WORK/by-hand/$file" || fail "$file differs from the same edits made hex by hex"
done
cmp -s "$WORK/many/Game000.scn" "$WORK/demo/Game001.scn" && fail "the edits changed nothing"
note "fill, brush, selection, copy, cut, paste and delete save what the same edits hex by hex save"
