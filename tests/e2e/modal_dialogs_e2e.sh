#!/usr/bin/env bash
# The three modal dialogs in the running editor: SCEN and UNIT cover the
# screen in their own colours and Esc or their close button brings the main
# screen back without ending the editor; the picker's country list and Set
# button change the country field; TERR lays its small window over the map,
# takes typing and leaves the map whole again after Done.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb

still_running() {
    editor_running || { collect_status; fail "$1: the editor ended with status $EDITOR_STATUS"; }
}

mkdir "$WORK/data"
make_demo "$WORK/demo"
cp "$WORK/demo/"*.shp "$WORK/demo/thesequp.eqp" "$WORK/demo/Mapnames.str" "$WORK/data/"
start_editor "$WORK/data"

# SCEN: the whole screen in colour 69, the victory box framed in 74.
click 612 397
away
capture "$WORK/scen.xwd"
out=$($PIXELS all "$WORK/scen.xwd" 0 440 600 479 69) || fail "scenario dialog background: $out"
expect_pixel "$WORK/scen.xwd" 520 100 74 "victory box frame"
labels=$($PIXELS count "$WORK/scen.xwd" 5 5 60 12 74)
[ "$labels" -gt 20 ] || fail "the \"Scen #\" label shows only $labels pixels"
# Typing into the "Scen #" field changes what it shows.
click 100 12
press End BackSpace
type_text "7"
away
capture "$WORK/scen-typed.xwd"
changed=$($PIXELS differ "$WORK/scen.xwd" "$WORK/scen-typed.xwd" 73 5 140 19)
[ "$changed" -gt 0 ] || fail "typing into the \"Scen #\" field changed nothing"
press Escape
still_running "Esc in the scenario dialog"
capture "$WORK/after-scen.xwd"
expect_pixel "$WORK/after-scen.xwd" 0 53 8 "main screen after the scenario dialog"
note "scenario dialog opens, takes typing and closes with Esc"

# UNIT: colour 33 around its widgets; a country from the list and Set put
# its code into the country field.
click 612 377
away
capture "$WORK/unit.xwd"
expect_pixel "$WORK/unit.xwd" 100 470 33 "picker background"
expect_pixel "$WORK/unit.xwd" 205 28 15 "equipment list frame"
click 450 262   # "Germany", row 8 of the country list
click 612 55    # Set
away
capture "$WORK/unit-set.xwd"
changed=$($PIXELS differ "$WORK/unit.xwd" "$WORK/unit-set.xwd" 430 128 465 142)
[ "$changed" -gt 0 ] || fail "Set did not change the country field"
click 612 35    # DONE
away
still_running "DONE in the unit picker"
capture "$WORK/after-unit.xwd"
expect_pixel "$WORK/after-unit.xwd" 0 53 8 "main screen after the unit picker"
note "unit picker sets the country field and closes with DONE"

# TERR: the frame over the map window, the rest of the map untouched.
capture "$WORK/before-terr.xwd"
click 612 257
away
capture "$WORK/terr.xwd"
expect_pixel "$WORK/terr.xwd" 200 200 15 "terrain dialog frame"
expect_pixel "$WORK/terr.xwd" 205 300 88 "terrain dialog ground"
out=$($PIXELS differ "$WORK/before-terr.xwd" "$WORK/terr.xwd" 0 54 190 479)
[ "$out" -eq 0 ] || fail "the terrain dialog changed the map left of its window ($out pixels)"
click 300 217
press End
type_text "12345"
away
capture "$WORK/terr-typed.xwd"
changed=$($PIXELS differ "$WORK/terr.xwd" "$WORK/terr-typed.xwd" 274 210 323 224)
[ "$changed" -gt 0 ] || fail "typing into the type field changed nothing"
click 275 327   # Done
away
still_running "Done in the terrain dialog"
capture "$WORK/after-terr.xwd"
out=$($PIXELS all "$WORK/after-terr.xwd" 200 200 359 349 149) || fail "the map did not come back over the dialog: $out"
note "terrain dialog lies over the map, takes typing and goes with Done"
