#!/usr/bin/env bash
# Every way start-up can fail before the screen opens: the exit status and
# the exact console message, on copies of the demo data with one file
# removed or patched. No display is needed (DISPLAY is unset), since each
# failure must come before the graphics mode is asked for.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo "$WORK/demo"
cases=0

# fresh NAME: a new copy of the demo folder.
fresh() {
    rm -rf "$WORK/$1"
    cp -r "$WORK/demo" "$WORK/$1"
    CASE="$WORK/$1"
}

# poke FILE OFFSET FORMAT VALUE: writes a little-endian value into a file.
poke() {
    python3 - "$@" <<'PY'
import struct, sys
path, offset, fmt, value = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
with open(path, 'r+b') as f:
    f.seek(offset)
    f.write(struct.pack('<' + fmt, value))
PY
}

# pad FILE SIZE: zero bytes appended up to SIZE.
pad() {
    python3 -c "
import sys
path, size = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()
open(path, 'wb').write(data + bytes(size - len(data)))" "$1" "$2"
}

# expect WHAT STATUS MESSAGE ARGUMENT...: runs the editor in $CASE.
expect() {
    local what=$1 status=$2 message=$3
    shift 3
    run_console "$CASE" "$@"
    [ "$CONSOLE_STATUS" -eq "$status" ] ||
        fail "$what: status $CONSOLE_STATUS, expected $status; output: $(printf '%q' "$CONSOLE_OUT")"
    [ "$CONSOLE_OUT" == "$message" ] ||
        fail "$what: output $(printf '%q' "$CONSOLE_OUT"), expected $(printf '%q' "$message")"
    cases=$((cases + 1))
    note "$what"
}

fresh tiles-missing; rm "$CASE/tacmap.shp"
expect "missing tile file" 10 $'\nCould not open tile file tacmap.shp.\n' 1
fresh tiles-257; poke "$CASE/tacmap.shp" 4 i 257
expect "257 tiles" 11 $'Maximum icon limit (256) is exceeded!!!\n' 1
fresh icons-missing; rm "$CASE/tacicons.shp"
expect "missing unit icon file" 20 $'\nCould not open tile file tacicons.shp.\n' 1
fresh icons-301; poke "$CASE/tacicons.shp" 4 i 301
expect "301 unit icons" 21 $'Maximum unit icon limit (300) is exceeded!!!\n' 1
fresh equipment-missing; rm "$CASE/thesequp.eqp"
expect "missing equipment file" 30 $'Could not load equipment file\n' 1
fresh equipment-501; poke "$CASE/thesequp.eqp" 0 H 501
expect "501 equipment records" 31 $'Could not load equipment file\n' 1
fresh flags-missing; rm "$CASE/flags.shp"
expect "missing flag file" 50 $'\nCould not open flag file flags.shp.\n' 1
fresh flags-257; poke "$CASE/flags.shp" 4 i 257
expect "257 flags" 51 $'Maximum icon limit (256) is exceeded!!!\n' 1
fresh names-missing; rm "$CASE/Mapnames.str"
expect "missing hex-name file" 70 $'Could not open names file\n' 1

fresh map-missing
expect "map 7 missing" 20 $'\n Could not open map file.\n' 7
fresh stm-missing; rm "$CASE/Map01.stm"
expect "missing terrain-type file" 25 $'Couldn\'t open stm file\n\n Could not open map file.\n' 1
fresh map-too-wide; poke "$CASE/Map01.set" 101 H 71
expect "map of 72 columns" 121 $'Map file Map01.set holds a 72 x 30 map, more than 71 x 54\n' 1
fresh map-too-high; poke "$CASE/Map01.set" 103 H 54
expect "map of 55 rows" 121 $'Map file Map01.set holds a 40 x 55 map, more than 71 x 54\n' 1

fresh scenario-missing; rm "$CASE/Game001.scn"
expect "missing scenario file" 40 $'Couldn\'t open scenario file\n' 1
fresh scenario-5000; pad "$CASE/Game001.scn" 5000
expect "scenario of 5000 bytes" 41 "" 1
# The first unit record follows the header, the deployment entries and the
# resources; its column (offset 7 in the record) goes to 40 on a 40-column map.
fresh unit-off-map
deployments=$(python3 -c "print(open('$CASE/Game001.scn', 'rb').read()[117])")
poke "$CASE/Game001.scn" $((135 + 4 * deployments + 7)) h 40
expect "unit off the map" 44 "" 1

fresh tiles-and-flags-missing; rm "$CASE/tacmap.shp" "$CASE/flags.shp"
expect "tiles and flags missing: the tiles are read first" 10 $'\nCould not open tile file tacmap.shp.\n' 1

echo "$cases console failures checked"
