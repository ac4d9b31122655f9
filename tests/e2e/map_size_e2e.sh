#!/usr/bin/env bash
# A new map from scratch and a resize with real keys and clicks on the demo
# scenario, renumbered 0: the submarine picked up, Ctrl+N to 20 x 16, the
# unit put down
# and a hex painted, Ctrl+M refusing an odd Left and then growing the map by
# 2 columns at the left and 3 rows at the bottom, undone and redone. SAVE
# must write exactly that map and that scenario (the header and resources of
# scenario 1 kept); the editor started on scenario 0 must save the same
# bytes again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"

# A form over the map: its frame's left edge and the frame's ground beside
# it, where both forms stand (the pointer rests away from them).
form_shown() { capture "$WORK/form.xwd" && $PIXELS is "$WORK/form.xwd" 150 267 15 >/dev/null &&
    $PIXELS is "$WORK/form.xwd" 151 267 88 >/dev/null; }
form_gone() { ! form_shown; }

# form KEY: opens the form of that key and waits for it.
open_form() {
    away
    press "$1"
    poll "$E2E_BOUND" form_shown || fail "$1 opened no form"
}

# Keys into the focused field: the old text deleted, the new one typed.
retype() {
    press BackSpace BackSpace BackSpace
    type_text "$1"
}

start_editor "$WORK/demo" 1
button SCEN              # saved as scenario 0: the header digits of both saves agree
replace_text 80 12 0     # "Scen #"
click 588 12             # Done
poll "$E2E_BOUND" main_screen_up || fail "the scenario dialog did not close"
button PLACE
hex 1 4 3                # the submarine picked up: the unit to place

open_form ctrl+n         # Width has the focus, the cursor after "40"
retype 20
press Tab
retype 16
press Return
poll "$E2E_BOUND" form_gone || fail "Enter did not make the new map"
hex 4 5                  # the submarine put down on the new map
button PLACE

button TERR
replace_text 280 247 5   # the brush paints tile 5
click 275 327            # Done
hex 3 3
button TERR

open_form ctrl+n         # Esc: nothing changes
press Escape
poll "$E2E_BOUND" form_gone || fail "Esc did not close the New map form"

open_form ctrl+m
retype 22
press Tab
retype 19
press Tab
retype 1
press Return             # an odd Left: the form stays and says why
form_shown || fail "Done took an odd Left"
count=$($PIXELS count "$WORK/form.xwd" 160 280 400 350 22)
[ "$count" -gt 0 ] || fail "the form does not say why it stays open"
retype 2
press Return
poll "$E2E_BOUND" form_gone || fail "Enter did not resize the map"
note "Ctrl+N made 20 x 16, Ctrl+M refused an odd Left and grew the map"

away
press ctrl+z
press ctrl+y

rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
save_and_quit "$WORK/demo"
mkdir "$WORK/first"
cp "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/first/"

python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the saved files are not the map and scenario made"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import gamefiles as g

records = g.equipment(folder + '/thesequp.eqp')
old_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
old = g.Scenario(folder + '/Game001.scn', old_map, records)
saved_map = g.Map(folder + '/Map00.set', folder + '/Map00.stm')
saved = g.Scenario(folder + '/Game000.scn', saved_map, records)

def fail(why):
    sys.exit(why)

if (saved_map.width, saved_map.height) != (22, 19):
    fail('the map is %d x %d, not 22 x 19' % (saved_map.width, saved_map.height))
# The new map's hexes moved 2 columns right; the first brush painted them
# all zero, the hex painted later and the added hexes have tile 5.
for column in range(22):
    for row in range(19):
        i = saved_map.at(column, row)
        added = column < 2 or row >= 16
        tile = 5 if added or (column, row) == (5, 3) else 0
        values = [getattr(saved_map, plane)[i] for plane in g.Map.PLANES] + [saved_map.terrainType[i]]
        if values != [0, 0, 0, 0, tile, 0]:
            fail('hex %d,%d holds %s' % (column, row, values))
submarine = dict(old.units[old.unit_at(1, 4, False)], x=6, y=5, category=0)
if saved.units != [submarine]:
    fail('the units are %s, not the submarine at 6,5' % saved.units)
if saved.header[:33] != old.header[:33] or saved.resources != old.resources:
    fail('the scenario header or resources of scenario 1 were not kept')
if saved.victory or saved.deployment:
    fail('markers were left: %s %s' % (saved.victory, saved.deployment))
PY
note "SAVE wrote the 22 x 19 map with the unit moved along, the scenario's header kept"

start_editor "$WORK/demo" 0
rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
save_and_quit "$WORK/demo"
for file in Game000.scn Map00.set Map00.stm; do
    cmp -s "$WORK/demo/$file" "$WORK/first/$file" || fail "$file saved again differs"
done
note "started on scenario 0, SAVE wrote the same bytes again"
