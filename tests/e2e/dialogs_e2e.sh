#!/usr/bin/env bash
# The three dialogs driven by real clicks and typing on the demo scenario:
# scenario settings (SCEN), the terrain brush (TERR) with a six-character
# value picked from a hex shown whole, and its painting, the unit picker
# (UNIT) and placing its unit with PLACE; then SAVE, and the files must
# carry exactly the new values.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
# Hex 10,5 gets the terrain type -23456, six characters as a brush text.
python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "could not give hex 10,5 its terrain type"
import sys
sys.path.insert(0, sys.argv[2])
import gamefiles as g
folder = sys.argv[1]
game_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
game_map.terrainType[game_map.at(10, 5)] = -23456
open(folder + '/Map01.stm', 'wb').write(game_map.stm_bytes())
PY
start_editor "$WORK/demo" 1

# list_entry X Y INDEX: a click on entry INDEX of a list box whose top edge
# is at Y (entries are one 8-pixel text line each, below a 2-pixel margin).
list_entry() {
    click "$1" $(($2 + 2 + $3 * 8 + 4))
}

# The scenario settings: a field of each kind.
button SCEN
wait_pixel 300 470 69 "SCEN opened no dialog"
replace_text 77 12 7         # Scen #
replace_text 185 12 6        # month
replace_text 417 102 30      # Turns
replace_text 383 252 1234    # Axis starting prestige
list_entry 180 35 13         # Italy in the country list,
click 135 72                 # into the first Allied country
click 80 222                 # Weather Front "No"
click 10 312                 # "East Europe"
click 588 12                 # Done
wait_pixel 0 53 8 "the scenario dialog did not close"
note "scenario dialog"

# The terrain brush: a right click on hex 10,5 takes its values, and the
# Type field shows "-23456" whole, sign first. In the 8 x 8 font a minus
# sign lies in one pixel row of the field's first character cell.
button TERR
wait_pixel 205 345 88 "TERR opened no dialog"
click 275 327                # Done
hex 10 5 3                   # right click: the brush takes the hex's values
button TERR                  # ends the terrain mode
button TERR
wait_pixel 205 345 88 "TERR opened no dialog again"
capture "$WORK/brush.xwd"
rows_with_ink() {
    local y rows=0
    for y in $(seq 210 217); do
        [ "$($PIXELS count "$WORK/brush.xwd" "$1" "$y" $(($1 + 7)) "$y" 15)" -gt 0 ] && rows=$((rows + 1))
    done
    echo $rows
}
[ "$(rows_with_ink 274)" -eq 1 ] || fail "the Type field does not begin with the minus sign of -23456"
[ "$(rows_with_ink 314)" -gt 3 ] || fail "the Type field does not show the last digit of -23456"
note "a six-character brush text shows whole"

# The terrain brush, painted into one hex.
replace_text 278 217 5       # Type
replace_text 278 232 9       # Road
replace_text 278 247 3       # Tile#
replace_text 278 262 2       # Name
replace_text 278 277 1       # Side
click 275 327                # Done
hex 4 2                      # paint
button TERR                  # end the terrain mode
note "terrain dialog"

# The unit picker: a tank with a halftrack of Germany, set and placed.
button UNIT
wait_pixel 100 470 33 "UNIT opened no picker"
click 10 45                  # "Tank"
list_entry 250 28 1          # its second record
click 10 325                 # "Land Transport"
list_entry 250 28 2          # its second record after "None"
list_entry 460 188 8         # Germany
click 612 55                 # Set
click 612 35                 # DONE
wait_pixel 0 53 8 "the unit picker did not close"
button PLACE
hex 5 5                      # an empty hex
button PLACE
note "unit picker and PLACE"

save_and_quit "$WORK/demo"

python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the saved files do not carry the dialogs' values"
import struct, sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import gamefiles as g

game_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
records = g.equipment(folder + '/thesequp.eqp')
s = g.Scenario(folder + '/Game001.scn', game_map, records)

h = s.header
h[23] = 6          # month
h[21] = 30         # turns
h[1] = 13          # first Allied country: Italy
h[16] = 1          # no weather front
h[17] = 3          # East Europe
resources = bytearray(s.resources)
resources[0:2] = struct.pack('<H', 1234)
s.resources = bytes(resources)

i = game_map.at(4, 2)
game_map.terrainType[i], game_map.roads[i], game_map.tileIndex[i] = 5, 9, 3
game_map.nameIndex[i], game_map.side[i] = 2, 1

def by_class(unit_class):
    return [e for e, r in enumerate(records) if r['unitClass'] == unit_class and e > 0]

tank, transport = by_class(1)[1], by_class(15)[1]
assert s.unit_at(5, 5, False) is None
s.units.append({'equipment': tank, 'transport': transport, 'country': 8, 'auxTransport': 0, 'x': 5, 'y': 5,
                'strength': 10, 'entrenchment': 0, 'experience': 0, 'category': 0})
# The .set header carries the scenario number the dialog set.
sys.exit(0 if g.expect_saved(folder, s, game_map, 7) else 1)
PY
