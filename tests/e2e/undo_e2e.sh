#!/usr/bin/env bash
# Undo and redo with real clicks and keys on the demo scenario: edits with
# several tools (a marker, an owner, strength twice, a terrain drag, a unit
# picked up and put down elsewhere), then Ctrl+Z for every one of them:
# SAVE writes exactly what an unedited save writes. Ctrl+Y for the first
# four: SAVE writes exactly what a save after only those four writes.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
start_xvfb
make_demo "$WORK/demo"

# keep_save NAME: the three files SAVE wrote, kept aside.
keep_save() {
    mkdir -p "$WORK/$1"
    cp "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm" "$WORK/$1/"
    rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
}

# expect_save NAME: SAVE wrote the same bytes as the save kept as NAME.
expect_save() {
    local file
    for file in Game000.scn Map00.set Map00.stm; do
        cmp -s "$WORK/demo/$file" "$WORK/$1/$file" || fail "$file differs from the save $2"
    done
}

save_now() {
    rm -f "$WORK/demo/Game000.scn" "$WORK/demo/Map00.set" "$WORK/demo/Map00.stm"
    button SAVE
    poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "SAVE wrote no files"
    wait_idle "SAVE"
}

# The first four steps: a victory hex, an Allied owner, strength twice.
first_edits() {
    button VICT
    hex 9 3
    button VICT
    button OWNER
    hex 10 4 3
    button OWNER
    button STR
    hex 6 6
    hex 6 6
    button STR
}

# Three more: a terrain drag over three hexes, a pick-up and a placing.
more_edits() {
    button TERR
    click 275 327  # Done: the brush paints zeros
    drag_on_row 1 75 120 165
    button TERR
    button PLACE
    hex 1 4 3  # the submarine picked up
    hex 0 5    # and put down
    button PLACE
}

undo_times() {
    local i
    for i in $(seq "$1"); do
        move 300 300
        press "$2"
    done
}

# An unedited save, and a save after the first four steps.
start_editor "$WORK/demo" 1
save_now
keep_save unedited
first_edits
save_now
keep_save four-steps
move 300 300
press Escape
wait_exit

# The same edits and three more, every one undone, then four redone.
start_editor "$WORK/demo" 1
first_edits
more_edits
save_now
cmp -s "$WORK/demo/Game000.scn" "$WORK/unedited/Game000.scn" && fail "the edits changed nothing"
undo_times 7 ctrl+z
save_now
expect_save unedited "that nothing was edited before"
note "every step undone: SAVE writes what an unedited save writes"
undo_times 1 ctrl+z
undo_times 2 ctrl+y
undo_times 2 ctrl+shift+z
save_now
expect_save four-steps "after the first four steps"
note "four steps redone: SAVE writes what a save after them writes"
move 300 300
press Escape
wait_exit
[ "$EDITOR_STATUS" -eq 0 ] || fail "Esc ended the editor with status $EDITOR_STATUS"
