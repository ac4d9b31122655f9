#!/usr/bin/env bash
# Long presses on the operation buttons. The dialog manager sends a click
# again while the mouse button stays down; a press that ends the operation
# shown selected must end there however long it is held: STR selected, ENT
# held 0.45 s leaves no mode and no button selected; VICT selected, EXIT
# held 0.5 s does not close the editor. Held on an idle screen, a button
# starts its operation as a short click does.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"
start_editor "$WORK/demo" 1

# hold NAME SECONDS: a press on an operation button held that long (the
# length of the press itself), and until the library's timer has counted
# that time and the editor has run on with the button still down, so the
# dialog manager has had its chance to send the click again.
hold() {
    move 612 $(($(button_top "$1") + 7))
    mouse_down 1
    sleep "$2"
    timer_thread_round
    wait_taken 2
    mouse_up 1
}

# A selected button is drawn with its text colour 41 as its face, an
# unselected one with its face colour 54.
face_is() {
    away
    capture "$WORK/buttons.xwd"
    $PIXELS is "$WORK/buttons.xwd" 593 $(($(button_top "$1") + 3)) "$2" >/dev/null
}
expect_selected() { poll "$E2E_BOUND" face_is "$1" 41 || fail "$2: $1 does not show selected"; }
expect_unselected() { poll "$E2E_BOUND" face_is "$1" 54 || fail "$2: $1 shows selected"; }

button STR
expect_selected STR "a click on STR"
hold ENT 0.45
expect_unselected ENT "ENT held while STR was selected"
expect_unselected STR "ENT held while STR was selected"
note "a long press on ENT only ends STR"

hold ENT 0.45
expect_selected ENT "ENT held on an idle screen"
button ENT
expect_unselected ENT "a click on ENT while it was selected"
note "a long press starts an operation as a click does"

button VICT
expect_selected VICT "a click on VICT"
hold EXIT 0.5
editor_running || { collect_status; fail "EXIT held while VICT was selected ended the editor (status $EDITOR_STATUS)"; }
expect_unselected VICT "EXIT held while VICT was selected"
note "a long press on EXIT only ends VICT"

button EXIT
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "EXIT ended the editor with status $EDITOR_STATUS"
