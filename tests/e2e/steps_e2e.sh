#!/usr/bin/env bash
# Fewer steps per edit, by real clicks on the demo scenario: a tile picked
# from the tile set brings its terrain type, and TERR's Done then paints
# both; two units placed, and the older one placed again from the unit
# picker's Recent list; in the scenario dialog a click on the day field
# takes the typing (the "/" over it lets the click through), and a click on
# a name in the country list fills the focused country field. SAVE, and the
# files must carry exactly that; the Recent list is kept in the state
# folder.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

# list_entry X Y INDEX: a click on entry INDEX of a list box whose top edge
# is at Y (entries are one 8-pixel text line each, below a 2-pixel margin).
list_entry() {
    click "$1" $(($2 + 2 + $3 * 8 + 4))
}

# Tile 6 lies on 98 hexes of the demo map, all of terrain type 9.
button TILES
hex 6 0                      # tile 6 of the tile set
button TERR
wait_pixel 205 345 88 "TERR opened no dialog"
click 275 327                # Done, the brush as the pick left it
hex 4 2                      # paint
button TERR                  # ends the terrain mode
note "a picked tile and its type painted"

# Two units placed: a tank, then an infantry unit, both of Germany.
place_from_class() {
    button UNIT
    wait_pixel 100 470 33 "UNIT opened no picker"
    click 10 $((20 + 20 * $1 + 5))   # the class radio
    list_entry 250 28 0              # its first record
    list_entry 460 188 8             # Germany
    click 612 55                     # Set
    click 612 35                     # DONE
    wait_pixel 0 53 8 "the unit picker did not close"
    button PLACE
    hex "$2" "$3"
    button PLACE
}
place_from_class 1 5 5       # the Lynx Light Tank
place_from_class 0 7 5       # Grenadiers 39
# Recent lists the infantry first (a row for it, one for its country), then
# the tank.
button UNIT
wait_pixel 100 470 33 "UNIT opened no picker again"
click 10 7                   # "Recent"
list_entry 250 28 2          # the tank
click 612 35                 # DONE
wait_pixel 0 53 8 "the unit picker did not close"
button PLACE
hex 3 3
button PLACE
note "a recent unit placed again"

button SCEN
wait_pixel 300 470 69 "SCEN opened no dialog"
click 383 252                # the Axis starting prestige first
replace_text 229 12 17       # the day, where the "/" before the year lies over it
click 100 87                 # the second Allied country
list_entry 180 35 20         # Soviet Union
click 588 12                 # Done
wait_pixel 0 53 8 "the scenario dialog did not close"
note "scenario dialog"

save_and_quit "$WORK/demo"

python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the saved files do not carry the edits"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import gamefiles as g

game_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
records = g.equipment(folder + '/thesequp.eqp')
s = g.Scenario(folder + '/Game001.scn', game_map, records)
s.header[22] = 17  # day
s.header[3] = 20   # second Allied country

i = game_map.at(4, 2)
game_map.terrainType[i], game_map.roads[i], game_map.tileIndex[i] = 9, 0, 6
game_map.nameIndex[i], game_map.side[i] = 0, 0

def first_of_class(unit_class):
    return next(e for e, r in enumerate(records) if r['unitClass'] == unit_class and e > 0)

tank, infantry = first_of_class(1), first_of_class(0)
for equipment, x, y in ((tank, 5, 5), (infantry, 7, 5), (tank, 3, 3)):
    assert s.unit_at(x, y, False) is None
    s.units.append({'equipment': equipment, 'transport': 0, 'country': 8, 'auxTransport': 0, 'x': x, 'y': y,
                    'strength': 10, 'entrenchment': 0, 'experience': 0, 'category': 0})
sys.exit(0 if g.expect_saved(folder, s, game_map, 1) else 1)
PY

kept=$XDG_STATE_HOME/thessedit/recent-units
[ "$(cat "$kept" 2>/dev/null)" = "$(printf 'thessedit recent units 1\n5 0 0 8 0\n1 0 0 8 0')" ] ||
    fail "the state folder does not keep the recent units: $(cat "$kept" 2>&1)"
note "the recent units kept for the next run"
