#!/usr/bin/env bash
# A long seeded random run of the editor (meant for the sanitizer build):
# clicks with the left, the right and both buttons, drags and keys over the
# main screen (with Shift or Ctrl held now and then) and inside each of the
# three dialogs (Esc only inside a dialog; never EXIT, Enter or Space on the
# main screen, which would end the editor), with SAVE among them. The editor must never crash, hang or report
# a sanitizer error. Afterwards it saves once more; the saved scenario 0 must
# load again at start-up, and saving it again must give the same bytes (the
# scenario number's digits in the map header aside).
#
#   bash tests/e2e/soak.sh THESSEDIT THESSDEMO
#
# THESS_SOAK_SECONDS sets the length of the random part (100 s by default),
# THESS_SOAK_SEED replays the run of that seed (the seed is printed first,
# and again on failure).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

seconds=${THESS_SOAK_SECONDS:-100}
seed=${THESS_SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
RANDOM=$seed
echo "soak: seed $seed, $seconds s"
ACTIONS=$WORK/actions.log
: >"$ACTIONS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

soak_fail() {
    {
        echo "soak seed $seed; replay with THESS_SOAK_SEED=$seed THESS_SOAK_SECONDS=$seconds"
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

pause() {
    rand 4
    case $R in
    0) sleep 0.05 ;; 1) sleep 0.15 ;; 2) sleep 0.3 ;; 3) sleep 0.45 ;;
    esac
}

log() { echo "$*" >>"$ACTIONS"; }

# What the screen shows: main, scenario, picker, terrain, form (New map or
# Map size) or unknown. Each
# look is told by a few far-apart points, all but one of which must match:
# the pointer, drawn into the capture, may cover one.
screen_state() {
    capture "$WORK/state.xwd"
    python3 - "$WORK/state.xwd" "$E2E_DIR" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import xwdpixels
c = xwdpixels.Capture(sys.argv[1])
def looks(*groups):
    matches = sum(c.shows(x, y, index) for index, points in groups for x, y in points)
    return matches >= sum(len(points) for _, points in groups) - 1
if looks((69, [(0, 470), (635, 470), (300, 475), (5, 470)])):
    print('scenario')
elif looks((33, [(0, 470), (635, 470), (5, 5), (560, 60)])):
    print('picker')
elif looks((15, [(200, 200), (359, 200), (200, 349), (359, 349)]), (88, [(205, 300), (350, 215)])):
    print('terrain')
elif looks((15, [(150, 267), (409, 267)]), (88, [(151, 267), (408, 267)])):
    print('form')
elif looks((8, [(0, 53), (300, 53), (560, 60), (639, 160)])):
    print('main')
else:
    print('unknown')
PY
}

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
modifier_down() { if [ -n "$MODIFIER" ]; then xdotool keydown "$MODIFIER"; fi; }
modifier_up() { if [ -n "$MODIFIER" ]; then xdotool keyup "$MODIFIER"; fi; }

random_click() {
    press_buttons
    log "click $X $Y buttons $BUTTONS${MODIFIER:+ with $MODIFIER}"
    xdotool mousemove "$X" "$Y"
    pause
    local b
    modifier_down
    for b in $BUTTONS; do xdotool mousedown "$b"; done
    pause
    for b in $BUTTONS; do xdotool mouseup "$b"; done
    modifier_up
    pause
}

# A press, one to four moves and the release; the points come from $1
# (main_point or dialog_point with its argument).
random_drag() {
    press_buttons
    "$@"
    log "drag from $X $Y buttons $BUTTONS${MODIFIER:+ with $MODIFIER}"
    xdotool mousemove "$X" "$Y"
    sleep 0.1
    local b moves
    modifier_down
    for b in $BUTTONS; do xdotool mousedown "$b"; done
    rand 4
    moves=$((R + 1))
    while [ "$moves" -gt 0 ]; do
        "$@"
        log "  to $X $Y"
        xdotool mousemove "$X" "$Y"
        pause
        moves=$((moves - 1))
    done
    for b in $BUTTONS; do xdotool mouseup "$b"; done
    modifier_up
    pause
}

MAIN_KEYS=(a q z 0 1 2 3 5 9 minus period Left Right Up Down Tab BackSpace Delete Home End F1 ctrl+z ctrl+y
    ctrl+shift+z ctrl+n ctrl+m ctrl+c ctrl+x ctrl+v ctrl+r)
DIALOG_KEYS=("${MAIN_KEYS[@]}" Return space Escape 7 3 minus)

random_key() {
    local -n keys=$1
    rand ${#keys[@]}
    log "key ${keys[$R]}"
    xdotool key "${keys[$R]}"
    pause
}

# Opens the dialog behind a button; a click that only ends an operation
# shown as selected is followed by a second one.
DIALOG_BUTTONS=(SCEN UNIT TERR)
open_dialog() {
    log "open ${DIALOG_BUTTONS[$1]}"
    local tries
    for tries in 1 2; do
        button "${DIALOG_BUTTONS[$1]}"
        sleep 0.3
        STATE=$(screen_state)
        [ "$STATE" != main ] && return
    done
}

# How many actions the run spends in a dialog it has just entered.
choose_stay() {
    rand 12
    stay=$((R + 4))
}

declare -A visited
STATE=main
X=0
stay=0  # actions left inside the dialog before Esc closes it
deadline=$((SECONDS + seconds))
actions=0
next_dialog=0
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1
while [ $SECONDS -lt $deadline ]; do
    check_alive
    actions=$((actions + 1))
    if [ "$STATE" = main ] || [ "$STATE" = unknown ]; then
        rand 100
        X=0
        if [ "$R" -lt 45 ]; then
            main_point
            random_modifier
            random_click
            MODIFIER=
        elif [ "$R" -lt 65 ]; then
            random_modifier
            random_drag main_point
            MODIFIER=
        elif [ "$R" -lt 80 ]; then
            random_key MAIN_KEYS
            X=999  # Ctrl+N and Ctrl+M open a form
        elif [ "$R" -lt 88 ]; then
            log "SAVE"
            button SAVE
        else
            open_dialog $next_dialog
            next_dialog=$(((next_dialog + 1) % 3))
            choose_stay
            continue
        fi
        # A press in the button column or a key may have opened a dialog.
        if [ "$X" -ge 585 ] || [ $((actions % 8)) -eq 0 ]; then
            STATE=$(screen_state)
            choose_stay
        fi
    else
        visited[$STATE]=1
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
        sleep 0.2
        STATE=$(screen_state)
    fi
done
check_alive
echo "soak: $actions random actions; dialogs visited: ${!visited[*]}"
for dialog in scenario picker terrain; do
    [ -n "${visited[$dialog]:-}" ] || soak_fail "the run never got into the $dialog dialog"
done

# Back on the main screen, one more SAVE must write all three files.
back_to_main() {
    local tries
    for tries in 1 2 3 4 5 6; do
        STATE=$(screen_state)
        case $STATE in
        main) return 0 ;;
        scenario | picker | terrain | form) press Escape ;;
        *) sleep 0.5 ;;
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
        if poll 10 saved_files_present "$1"; then
            sleep 0.5
            return 0
        fi
    done
    soak_fail "SAVE no longer writes the scenario (the editor may hang)"
}

quit_editor() {
    back_to_main
    xdotool mousemove 300 300
    press Escape
    poll 20 bash -c "! kill -0 $EDITOR_PID 2>/dev/null" || soak_fail "Esc did not end the editor within 20 s"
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
