#!/usr/bin/env bash
# The whole of a 71 x 54 map at a quarter: the demo's map grown with
# Ctrl+M, then zoomed out twice with -, clicks and a drag in VICT and TERR
# (a right click too), a Shift + click fill, a Ctrl + drag selection copied
# and pasted far away, and SAVE. The same edits made at full size, scrolling
# there with the keys, save the same bytes; at the quarter the map window
# shows exactly what thessedit-render --zoom 4 draws of the saved scenario.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
RENDER=$(dirname "$THESSEDIT")/thessedit-render
[ -x "$RENDER" ] || fail "no thessedit-render beside $THESSEDIT"

# The middle of hex (column, row) on the screen at the level in use: full
# size with the view at (LEFT, TOP), or a quarter with the view at 0,0
# (11 pixels a column, 12 a row, odd columns 6 lower, boxes of 14 x 12).
LEVEL=full LEFT=0 TOP=0
hex_at() {
    if [ "$LEVEL" = full ]; then
        HX=$((($1 - LEFT) * 45 + 30)) HY=$((54 + ($2 - TOP) * 50 + 25 + ($1 % 2) * 25))
    else
        HX=$(($1 * 11 + 7)) HY=$((54 + $2 * 12 + ($1 % 2) * 6 + 6))
    fi
}

at_hex() { hex_at "$1" "$2"; move "$HX" "$HY"; }
click_hex() { hex_at "$1" "$2"; click "$HX" "$HY" "${3:-1}"; }

# drag_hexes C R C R ...: the left button pressed on the first hex and held
# while the pointer goes to each of the others, let go on the last.
drag_hexes() {
    at_hex "$1" "$2"
    shift 2
    mouse_down 1
    while [ $# -gt 0 ]; do
        at_hex "$1" "$2"
        shift 2
    done
    mouse_up 1
}

form_shown() { capture "$WORK/form.xwd" && $PIXELS is "$WORK/form.xwd" 150 267 15 >/dev/null; }
form_gone() { ! form_shown; }
retype() {
    press BackSpace BackSpace BackSpace
    type_text "$1"
}

# The far hexes: at full size the view goes to column 40, row 28 with the
# keys; at a quarter they are in the window from 0,0.
go_far() {
    [ "$LEVEL" = full ] || return 0
    away
    local i
    for i in $(seq 20); do press Right; done
    for i in $(seq 28); do press Down; done
    LEFT=40 TOP=28
}

# session LEVEL: the same edits at that level, saved into WORK/LEVEL.
session() {
    LEVEL=$1 LEFT=0 TOP=0
    rm -rf "$WORK/demo"
    make_demo "$WORK/demo"
    start_editor "$WORK/demo" 1

    away
    press ctrl+m
    poll "$E2E_BOUND" form_shown || fail "Ctrl+M opened no form"
    retype 71
    press Tab
    retype 54
    press Return
    poll "$E2E_BOUND" form_gone || fail "the map was not resized to 71 x 54"
    if [ "$LEVEL" = quarter ]; then
        press minus
        press minus
    fi

    button VICT
    click_hex 3 2
    button VICT

    button TERR
    wait_pixel 205 345 88 "TERR opened no dialog"
    replace_text 278 217 77
    replace_text 278 247 9
    click 275 327  # Done
    click_hex 5 4
    hex_at 8 6
    move "$HX" "$HY"
    held shift click "$HX" "$HY"
    held ctrl drag_hexes 1 1 2 2 4 3
    press ctrl+c

    go_far
    drag_hexes 45 32 46 32 47 32
    button TERR
    button VICT
    click_hex 44 30
    drag_hexes 40 31 41 31 42 31 43 31
    click_hex 41 31 3
    button VICT
    at_hex 43 28
    press ctrl+v
    move 300 300
    press Escape  # the selection goes

    rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
    button SAVE
    poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE wrote no files at $LEVEL"
    if [ "$LEVEL" = quarter ]; then
        shot quarter
        (cd "$WORK/demo" && "$RENDER" 0 "$WORK/quarter.png" --zoom 4) || fail "thessedit-render --zoom 4 failed"
        differing=$($PIXELS png "$WORK/quarter.xwd" "$WORK/quarter.png" 0 54 555 426)
        [ "$differing" = 0 ] || fail "the map window at 1/4 differs from thessedit-render --zoom 4 in $differing pixels"
        note "the map window at 1/4 is thessedit-render --zoom 4's picture"
    fi
    mkdir -p "$WORK/$LEVEL"
    mv "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/$LEVEL/"
    move 300 300
    press Escape
    wait_exit
    [ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
}

session quarter
session full
for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/quarter/$file" "$WORK/full/$file" || fail "$file saved at 1/4 differs from the one saved at full size"
done
# The edits reached the files: the terrain painted, dragged and pasted.
painted=$(python3 - "$E2E_DIR" "$WORK/full" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import gamefiles
m = gamefiles.Map(sys.argv[2] + '/Map00.set', sys.argv[2] + '/Map00.stm')
print(m.width, m.height, *(m.tileIndex[m.at(c, r)] for c, r in ((5, 4), (46, 32), (47, 32))),
      m.terrainType[m.at(5, 4)])
PY
)
[ "$painted" = "71 54 9 9 9 77" ] || fail "the saved map does not hold the edits: $painted"
note "the same edits at 1/4 and at full size saved the same bytes"
