#!/usr/bin/env bash
# Editing with real clicks on the real buttons and hexes of the demo
# scenario (markers, owners, unit values, picking up and placing, a tile
# picked from the tile set and painted with its terrain type), then SAVE: Game000.scn, Map00.set
# and Map00.stm must hold exactly the bytes the edits produce, computed here
# from the input files.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

button VICT
hex 9 3              # a new victory hex
hex 6 6 3            # Port Averne is one no more
button VICT
button OWNER
hex 9 3              # Axis owner
hex 10 4 3           # Allied owner
button OWNER
button STR
hex 6 6; hex 6 6     # the Guards: strength 10 to 12
button STR
button EXP
hex 1 4              # the submarine: experience 0 to 1
button EXP
button ENT
hex 6 6 3            # the Guards: entrenchment 2 to 1
button ENT
button DPLY
hex 8 5
button DPLY
button NEUT
hex 11 2
button NEUT
button PLACE
hex 1 4 3            # pick the submarine up
hex 0 5              # and put it down twice: as core,
click 305 7          # ("Allied")
hex 0 7              # and as allied
button PLACE
button TILES         # the tile set over the top-left corner:
hex 5 2              # tile 16 x 2 + 5 picked, the map put back
button TERR          # the brush now paints that tile, with its terrain type
click 275 327        # (Done)
hex 7 1
button TERR
save_and_quit "$WORK/demo"

python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the saved files are not what the edits make"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import gamefiles as g

game_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
records = g.equipment(folder + '/thesequp.eqp')
s = g.Scenario(folder + '/Game001.scn', game_map, records)

def ground(column, row):
    index = s.unit_at(column, row, False)
    assert index is not None, 'no ground unit at %d,%d in the demo scenario' % (column, row)
    return s.units[index]

assert (9, 3) not in s.victory and (6, 6) in s.victory
s.victory.add((9, 3))
s.victory.discard((6, 6))
axis, allied = s.header[0], s.header[1]
game_map.ownerCountry[game_map.at(9, 3)], game_map.side[game_map.at(9, 3)] = axis, 0
game_map.ownerCountry[game_map.at(10, 4)], game_map.side[game_map.at(10, 4)] = allied, 1
guards = ground(6, 6)
guards['strength'] += 2
guards['entrenchment'] -= 1
submarine = ground(1, 4)
submarine['experience'] += 1
s.deployment.add((8, 5))
game_map.side[game_map.at(11, 2)] = 3
s.units.remove(submarine)
for column, row, category in ((0, 5, 0), (0, 7, 2)):
    assert s.unit_at(column, row, False) is None
    s.units.append(dict(submarine, x=column, y=row, category=category))

# The picked tile's type: the one of most of its hexes (ties to the lower).
types = [game_map.terrainType[h] for h in range(game_map.width * game_map.height) if game_map.tileIndex[h] == 37]
assert types, 'tile 37 is on no hex of the demo map'
tile_type = min(set(types), key=lambda t: (-types.count(t), t))
i = game_map.at(7, 1)
game_map.terrainType[i], game_map.roads[i], game_map.tileIndex[i] = tile_type, 0, 37
game_map.nameIndex[i], game_map.side[i] = 0, 0

sys.exit(0 if g.expect_saved(folder, s, game_map, 1) else 1)
PY
