#!/usr/bin/env bash
# A long seeded random run of the editor (meant for the sanitizer build):
# clicks with the left, the right and both buttons, drags and keys over the
# main screen (with Shift or Ctrl held now and then) and inside each of the
# three dialogs and the forms the keys open (Esc only inside a dialog; never
# EXIT, Enter or Space on the main screen, which would end the editor), with
# SAVE among them. The editor must never crash, hang or report a sanitizer
# error. Afterwards it saves once more; the saved scenario 0 must load again
# at start-up, and saving it again must give the same bytes (the scenario
# number's digits in the map header aside).
#
#   bash tests/e2e/soak.sh THESSEDIT THESSDEMO
#
# The run is planned in actions, not in seconds, so what it covers does not
# depend on the machine's speed: rounds of a few random actions on the main
# screen and then a few inside one dialog, the dialogs taken in turn (the
# scenario dialog, the unit picker, the terrain dialog), so the first three
# rounds visit all three; random clicks on the buttons open dialogs too.
# THESS_SOAK_ACTIONS sets the number of actions (240 by default),
# THESS_SOAK_SECONDS an upper bound on the time (300 s by default): a run
# that reaches it stops there, says so, and passes on what it did as long as
# it visited every screen. THESS_SOAK_SEED replays the run of that seed (the
# seed is printed first, and again on failure).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

planned=${THESS_SOAK_ACTIONS:-240}
seconds=${THESS_SOAK_SECONDS:-300}
seed=${THESS_SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
RANDOM=$seed
echo "soak: seed $seed, $planned actions (at most $seconds s)"
ACTIONS=$WORK/actions.log
: >"$ACTIONS"

# The sanitizer build works several times slower: operation buttons are
# held until it has spent ten times the processor time on them.
export E2E_BUTTON_MS=${E2E_BUTTON_MS:-250}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

soak_fail() {
    {
        echo "soak seed $seed; replay with THESS_SOAK_SEED=$seed THESS_SOAK_ACTIONS=$planned"
        echo "--- the last actions:"
        tail -n 30 "$ACTIONS"
    } >&2
    fail "$@"
}

sanitizer_quiet() {
    ! grep -aqE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)' \
        "$WORK/editor.err"
}

check_alive() {
    sanitizer_quiet || soak_fail "the editor reported a sanitizer error"
    if ! editor_running; then
        collect_status
        soak_fail "the editor ended during the run with status $EDITOR_STATUS"
    fi
}

# R := a random number from 0 to $1 - 1 (in this shell, so the seed holds).
rand() { R=$((RANDOM % $1)); }

# The length of a press or the pace of a drag: short presses, and long ones
# that the dialog manager repeats.
pause() {
    rand 4
    case $R in
    0) nap 0.05 ;; 1) nap 0.15 ;; 2) nap 0.3 ;; 3) nap 0.45 ;;
    esac
}

log() { echo "$*" >>"$ACTIONS"; }

# STATE := what the screen shows, once the editor is idle: main, scenario,
# picker, terrain, keys, form (New map or Map size), lists (F7, F8) or
# unknown. Each look is
# told by a few far-apart points, all but one of which must match: the
# pointer, drawn into the capture, may cover one.
screen_state() {
    capture "$WORK/state.xwd"
    STATE=$(python3 - "$WORK/state.xwd" "$E2E_DIR" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import xwdpixels
c = xwdpixels.Capture(sys.argv[1])
def looks(*groups):
    matches = sum(c.shows(x, y, index) for index, points in groups for x, y in points)
    return matches >= sum(len(points) for _, points in groups) - 1
if looks((69, [(300, 20), (635, 470), (300, 475)]), (8, [(632, 440), (636, 420)])):
    print('lists')
elif looks((69, [(0, 470), (635, 470), (300, 475), (5, 470)])):
    print('scenario')
elif looks((33, [(0, 470), (635, 470), (5, 5), (560, 60)])):
    print('picker')
elif looks((15, [(200, 200), (359, 200), (200, 349), (359, 349)]), (88, [(205, 300), (350, 215)])):
    print('terrain')
elif looks((15, [(150, 267), (409, 267)]), (88, [(151, 267), (408, 267)])):
    print('form')
elif looks((69, [(25, 45), (614, 45), (25, 434), (614, 434)]), (8, [(5, 470), (0, 0)])):
    print('keys')
elif looks((8, [(0, 53), (300, 53), (560, 60), (639, 160)])):
    print('main')
else:
    print('unknown')
PY
)
}

in_dialog() { case $STATE in scenario | picker | terrain | keys | form | lists) return 0 ;; *) return 1 ;; esac; }

# A point of the main screen away from EXIT (590..635 x 450..465, with a
# margin): X, Y.
main_point() {
    while :; do
        rand 640
        X=$R
        rand 480
        Y=$R
        [ "$X" -ge 580 ] && [ "$Y" -ge 440 ] && continue
        return
    done
}

# A point inside the running dialog, mostly where its widgets are.
dialog_point() {
    rand 5
    if [ "$1" = terrain ] && [ "$R" -lt 4 ]; then
        rand 160
        X=$((200 + R))
        rand 150
        Y=$((200 + R))
        return
    fi
    if [ "$1" = form ] && [ "$R" -lt 4 ]; then
        rand 260
        X=$((150 + R))
        rand 180
        Y=$((177 + R))
        return
    fi
    rand 640
    X=$R
    rand 480
    Y=$R
}

# The buttons: 1 left, 3 right, or both (a press of both may first arrive
# as left only, which the dialog manager must take too).
press_buttons() {
    rand 6
    case $R in
    0 | 1 | 2) BUTTONS=1 ;; 3 | 4) BUTTONS=3 ;; 5) BUTTONS="1 3" ;;
    esac
}

# A modifier held over a press on the main screen, now and then: Shift
# fills, Ctrl selects. None inside the dialogs.
MODIFIER=
random_modifier() {
    rand 8
    case $R in 0) MODIFIER=shift ;; 1) MODIFIER=ctrl ;; *) MODIFIER= ;; esac
}

# The buttons pressed together (the modifier held first) and held a random
# while, then let go; each step taken by the editor before the next. A press
# soon after another on the same spot is a double click, as it would be for
# a user.
hold_buttons() {
    local b presses=()
    [ -z "$MODIFIER" ] || presses+=(keydown "$MODIFIER")
    for b in $BUTTONS; do presses+=(mousedown "$b"); done
    xdo "${presses[@]}"
    HELD_BUTTONS=" $BUTTONS"
    wait_taken 2
}
let_go() {
    local b releases=()
    for b in $BUTTONS; do releases+=(mouseup "$b"); done
    [ -z "$MODIFIER" ] || releases+=(keyup "$MODIFIER")
    xdo "${releases[@]}"
    HELD_BUTTONS=
    wait_idle "a release"
}

random_click() {
    press_buttons
    log "click $X $Y buttons $BUTTONS${MODIFIER:+ with $MODIFIER}"
    move "$X" "$Y"
    hold_buttons
    pause
    let_go
}

# A press, one to four moves and the release; the points come from $1
# (main_point or dialog_point with its argument).
random_drag() {
    press_buttons
    "$@"
    log "drag from $X $Y buttons $BUTTONS${MODIFIER:+ with $MODIFIER}"
    move "$X" "$Y"
    hold_buttons
    local moves
    rand 4
    moves=$((R + 1))
    while [ "$moves" -gt 0 ]; do
        "$@"
        log "  to $X $Y"
        move "$X" "$Y"
        pause
        moves=$((moves - 1))
    done
    let_go
}

MAIN_KEYS=(a q z 0 1 2 3 5 9 minus equal plus v period Left Right Up Down Tab BackSpace Delete Home End F1 F7 F8
    ctrl+z ctrl+y ctrl+shift+z ctrl+n ctrl+m ctrl+g ctrl+c ctrl+x ctrl+v ctrl+r)
DIALOG_KEYS=("${MAIN_KEYS[@]}" Return space Escape 7 3 minus)

random_key() {
    local -n keys=$1
    rand ${#keys[@]}
    log "key ${keys[$R]}"
    press "${keys[$R]}"
}

# One random action on the main screen.
main_action() {
    rand 100
    if [ "$R" -lt 50 ]; then
        main_point
        random_modifier
        random_click
        MODIFIER=
    elif [ "$R" -lt 70 ]; then
        random_modifier
        random_drag main_point
        MODIFIER=
    elif [ "$R" -lt 88 ]; then
        random_key MAIN_KEYS
    else
        log "SAVE"
        button SAVE
    fi
}

# One random action inside the dialog shown; when its stay is over, Esc.
dialog_action() {
    stay=$((stay - 1))
    rand 100
    if [ "$stay" -lt 0 ]; then
        log "key Escape (long enough in the $STATE dialog)"
        press Escape
    elif [ "$R" -lt 50 ]; then
        dialog_point "$STATE"
        random_click
    elif [ "$R" -lt 65 ]; then
        random_drag dialog_point "$STATE"
    else
        random_key DIALOG_KEYS
    fi
}

# The dialog of the round, by its button; a click that only ends an
# operation shown as selected is followed by another.
DIALOG_BUTTONS=(SCEN UNIT TERR)
open_dialog() {
    local button=${DIALOG_BUTTONS[$1]} tries
    log "open $button"
    for tries in 1 2 3; do
        button "$button"
        screen_state
        ! in_dialog || return 0
    done
    soak_fail "three clicks on $button opened no dialog"
}

# After each action: the editor still runs, and what it shows.
after_action() {
    actions=$((actions + 1))
    check_alive
    screen_state
    in_dialog && visited[$STATE]=1
    [ $SECONDS -lt $deadline ] || timed_out=1
}

more_to_do() { [ "$actions" -lt "$planned" ] && [ -z "$timed_out" ]; }

declare -A visited=([main]=1)
STATE=main
actions=0
rounds=0
scheduled=0  # dialogs opened by the schedule so far
timed_out=
deadline=$((SECONDS + seconds))
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1
while more_to_do; do
    # A round: a few actions on the main screen, then the next dialog in
    # turn (unless a random click opened one already), a few actions in it.
    rand 8
    main_actions=$((R + 3))
    while more_to_do && ! in_dialog && [ "$main_actions" -gt 0 ]; do
        main_action
        after_action
        main_actions=$((main_actions - 1))
    done
    if more_to_do && ! in_dialog; then
        open_dialog $((scheduled % 3))
        scheduled=$((scheduled + 1))
        after_action
    fi
    rand 12
    stay=$((R + 4))
    while more_to_do && in_dialog; do
        dialog_action
        after_action
    done
    rounds=$((rounds + 1))
done
check_alive
echo "soak: $actions random actions in $rounds rounds, $SECONDS s; screens visited: ${!visited[*]}"
if [ -n "$timed_out" ]; then
    echo "soak: the time bound of $seconds s ended the run after $actions of $planned planned actions"
fi
for screen in main scenario picker terrain; do
    [ -n "${visited[$screen]:-}" ] ||
        soak_fail "the run never got into the $screen screen ($actions actions: three rounds take up to 90)"
done

# Back on the main screen, one more SAVE must write all three files.
back_to_main() {
    local tries
    for tries in 1 2 3 4 5 6; do
        screen_state
        case $STATE in
        main) return 0 ;;
        unknown) move 300 300 ;;
        *) press Escape ;;
        esac
    done
    soak_fail "the main screen does not come back (it shows: $STATE)"
}

# save_once FOLDER: removes the saved files and clicks SAVE until they are
# there again (a first click may only end the operation shown as selected).
save_once() {
    rm -f "$1/Game000.scn" "$1/Map00.set" "$1/Map00.stm"
    local tries
    for tries in 1 2 3; do
        button SAVE
        if saved_files_present "$1"; then
            wait_idle "SAVE"
            return 0
        fi
    done
    soak_fail "SAVE no longer writes the scenario"
}

# A selection that the random actions left (Ctrl and a click) takes the
# first Esc; the next one ends the editor.
quit_editor() {
    back_to_main
    move 300 300
    press Escape
    editor_gone || press Escape
    poll "$E2E_BOUND" editor_gone || soak_fail "Esc did not end the editor within $E2E_BOUND s"
    collect_status
    [ "$EDITOR_STATUS" -eq 0 ] || soak_fail "the editor ended with status $EDITOR_STATUS"
    sanitizer_quiet || soak_fail "the editor reported a sanitizer error"
}

back_to_main
save_once "$WORK/demo"
quit_editor
mkdir "$WORK/first"
cp "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/first/"
note "$actions random actions without a crash, hang or sanitizer report; the last SAVE wrote its files"

log "start-up on scenario 0"
start_editor "$WORK/demo" 0
check_alive
save_once "$WORK/demo"
quit_editor
python3 - "$WORK/first" "$WORK/demo" <<'PY' || soak_fail "saving the loaded scenario 0 again gave other bytes"
import sys
first, second = sys.argv[1], sys.argv[2]
def read(folder, name):
    with open(folder + '/' + name, 'rb') as f:
        return bytearray(f.read())
ok = True
for name in ('Game000.scn', 'Map00.stm', 'Map00.set'):
    a, b = read(first, name), read(second, name)
    if name == 'Map00.set' and len(a) > 85 and len(b) > 85:
        # The header carries the first two digits of the scenario number.
        for i in (51, 52, 84, 85):
            a[i] = b[i] = 0
    if a != b:
        where = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        print('%s differs: %d and %d bytes, first difference at %d' % (name, len(a), len(b), where))
        ok = False
sys.exit(0 if ok else 1)
PY
note "scenario 0 loads again and saves to the same bytes"
