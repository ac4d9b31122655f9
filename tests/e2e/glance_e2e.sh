#!/usr/bin/env bash
# The scenario at a glance with real keys and clicks, in the strength mode:
# F7 lists the demo's problems and Enter on the first shows its hex (far
# from the view) in the middle of the map window, where a click raises that
# unit's strength; F8, Down and Enter do the same for unit 1 (at the window's
# very middle), and for the fighter of unit 8 the air layer is shown, its
# radio with it. SAVE then writes exactly those three strengths.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1
button STR

# A list covers the whole screen: its frame's ground at the top, the text
# box under the list where the main screen has its SAVE button.
list_up() { screen_shows 300 20 69 && screen_shows 632 440 8; }
open_list() {
    move 300 300
    press "$1"
    poll "$E2E_BOUND" list_up || fail "$1 showed no list"
}
back_on_main_screen() { poll "$E2E_BOUND" main_screen_up || fail "the main screen did not come back after $1"; }

open_list F7
press Return
back_on_main_screen "Enter on a problem"
expect_view problem 22 5     # unit 5 at 28,9: a transport not yet available
click 300 279
note "F7 and Enter: the first finding's hex in the middle of the map, where the tool acts"

open_list F8
press Down
press Return
back_on_main_screen "Enter on a unit"
expect_view unit 22 9        # unit 1 at 27,12
click 277 267
note "F8, Down and Enter: unit 1 at the middle of the map window"

open_list F8
press Down Down Down Down Down Down Down Down
press Return
back_on_main_screen "Enter on the fighter"
expect_view fighter 22 12 air   # unit 8 at 28,16, the Falcon fighter
expect_pixel "$WORK/fighter.xwd" 255 20 41 "the Air radio's dot"
click 300 279
note "the air unit shown on the air layer, the Air radio selected"

button STR   # ends the strength mode
save_and_quit "$WORK/demo"
python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the saved scenario does not hold exactly the three strengths"
import sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import gamefiles as g

game_map = g.Map(folder + '/Map01.set', folder + '/Map01.stm')
s = g.Scenario(folder + '/Game001.scn', game_map, g.equipment(folder + '/thesequp.eqp'))
for column, row, air in ((28, 9, False), (27, 12, False), (28, 16, True)):
    s.units[s.unit_at(column, row, air)]['strength'] += 1
sys.exit(0 if g.expect_saved(folder, s, game_map, 1) else 1)
PY
