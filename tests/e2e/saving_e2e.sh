#!/usr/bin/env bash
# Saving with real keys, and killed mid-way. Save as onto a read-only
# Game005.scn replaces none of scenario 5's files, which still load. A save
# killed (kill -9, injected by strace at a system call) while it writes its
# three files, at the last new file, at the first and the last rename and
# at the removal of its journal, leaves what the next start of the editor or
# of a tool makes the old three files or the new three, with no temporary
# file or journal left; so does an editor killed while it writes its
# recovery copy, for that copy's folder. Delete and Ctrl+X on a hex where a
# unit hides a second one of its layer take both, so neither comes back in
# the saved files; and a game file that is a symbolic link to no file yet
# is written through.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v strace >/dev/null || fail "the kills are injected with strace (Debian package strace)"
TOOLS=$(dirname "$THESSEDIT")
start_xvfb
make_demo "$WORK/demo"

# keys KEY...: keys typed with the pointer over the map.
keys() {
    move 300 300
    press "$@"
}

# ---- Save as onto a read-only scenario file ---------------------------------

cp "$WORK/demo/Game001.scn" "$WORK/demo/Game005.scn"
cp "$WORK/demo/Map01.set" "$WORK/demo/Map05.set"
cp "$WORK/demo/Map01.stm" "$WORK/demo/Map05.stm"
chmod 444 "$WORK/demo/Game005.scn"
mkdir "$WORK/five"
cp -p "$WORK/demo/Game005.scn" "$WORK/demo/Map05.set" "$WORK/demo/Map05.stm" "$WORK/five/"
start_editor "$WORK/demo" 1
# A new map of 20 x 20, which scenario 5's units do not fit.
keys ctrl+n
form_up() { screen_shows 152 267 88; }
poll "$E2E_BOUND" form_up || fail "Ctrl+N showed no form"
press BackSpace BackSpace BackSpace
type_text 20
press Tab BackSpace BackSpace BackSpace
type_text 20
press Return
keys ctrl+shift+s
poll "$E2E_BOUND" form_up || fail "Ctrl+Shift+S showed no form"
press BackSpace BackSpace BackSpace
type_text 5
press Return   # scenario 5's files exist: the form says so
press Return   # and the second Done replaces them
poll "$E2E_BOUND" main_screen_up || fail "the main screen did not come back after Save as"
for f in Game005.scn Map05.set Map05.stm; do
    cmp -s "$WORK/five/$f" "$WORK/demo/$f" || fail "Save as onto a read-only Game005.scn replaced $f"
done
(cd "$WORK/demo" && "$TOOLS/thessedit-dump" 5 >/dev/null 2>"$WORK/dump.err") ||
    fail "scenario 5 no longer loads: $(cat "$WORK/dump.err")"
stop_editor
rm -f "$WORK/demo/Game005.scn" "$WORK/demo/Map05.set" "$WORK/demo/Map05.stm"
note "Save as onto a read-only Game005.scn replaces none of its files"

# ---- a save killed at each step --------------------------------------------------

# A victory hex marked: the edit every save below writes.
edit() {
    button VICT
    hex 9 3
    button VICT
}

saved_names() { echo Game000.scn Map00.set Map00.stm; }

# What the folder holds: "old", "new", or what is wrong.
folder_holds() {
    local folder=$1 f old=1 new=1 extra
    extra=$(cd "$folder" && ls -A | grep -e '\.thessedit-' || true)
    [ -z "$extra" ] || { echo "left: $extra"; return; }
    for f in $(saved_names); do
        cmp -s "$WORK/old/$f" "$folder/$f" || old=
        cmp -s "$WORK/new/$f" "$folder/$f" || new=
    done
    if [ -n "$old" ]; then echo old; elif [ -n "$new" ]; then echo new; else echo "some old, some new"; fi
}

# What a save of the edit writes, and the old files it replaces.
mkdir "$WORK/old" "$WORK/new"
cp "$WORK/demo/Game001.scn" "$WORK/old/Game000.scn"
cp "$WORK/demo/Map01.set" "$WORK/old/Map00.set"
cp "$WORK/demo/Map01.stm" "$WORK/old/Map00.stm"
start_editor "$WORK/demo" 1
edit
keys ctrl+s
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "Ctrl+S wrote no files"
for f in $(saved_names); do mv "$WORK/demo/$f" "$WORK/new/"; done
stop_editor

# Until the editor has ended, its status kept (the shell's word on the kill
# is not wanted).
killed_editor_gone() {
    { poll "$E2E_BOUND" editor_gone && collect_status; } 2>/dev/null ||
        fail "the editor did not end within $E2E_BOUND s"
}

# killed_save WHAT SYSCALLS WHEN: the old files in place, the edit, and
# Ctrl+S with strace killing the editor at the WHEN-th of those system
# calls of its main thread.
killed_save() {
    local what=$1 calls=$2 when=$3
    rm -rf "$WORK/killed"
    make_demo "$WORK/killed"
    cp "$WORK/old/"* "$WORK/killed/"
    start_editor "$WORK/killed" 1
    edit
    : >"$WORK/strace.err"
    strace -o /dev/null -e trace="$calls" -e inject="$calls":signal=KILL:when="$when" -p "$EDITOR_PID" \
        2>"$WORK/strace.err" &
    local tracer=$!
    poll "$E2E_BOUND" grep -q attached "$WORK/strace.err" || fail "$what: strace did not attach: $(cat "$WORK/strace.err")"
    keys ctrl+s
    killed_editor_gone
    wait "$tracer" 2>/dev/null || true
    [ "$EDITOR_STATUS" -eq 137 ] || fail "$what: the editor was not killed (status $EDITOR_STATUS)"
}

renames=rename,renameat,renameat2
# The kill, what the folder holds after the next start, and which program
# starts.
while read -r what calls when after starter; do
    killed_save "$what" "$calls" "$when"
    if [ "$starter" = editor ]; then
        start_editor "$WORK/killed" 1
        stop_editor
        told=$WORK/editor.out
    else
        (cd "$WORK/killed" && "$TOOLS/thessedit-$starter" 1 >/dev/null 2>"$WORK/tool.err") ||
            fail "$what: thessedit-$starter failed after the kill: $(cat "$WORK/tool.err")"
        told=$WORK/tool.err
    fi
    holds=$(folder_holds "$WORK/killed")
    [ "$holds" = "$after" ] || fail "$what: after the next start the folder holds $holds, not the $after files"
    if [ "$after" = new ]; then
        grep -q "A save that was cut off has been completed" "$told" || fail "$what: the start did not say so"
    fi
    note "a save killed $what leaves the $after files once $starter has started"
done <<EOF
at-the-last-new-file fsync 3 old editor
at-the-first-rename $renames 1 new dump
at-the-last-rename $renames 3 new editor
at-the-journal's-removal unlink,unlinkat 1 new dump
EOF

# The recovery copy's own writes: the editor killed as it renames its copy
# into place leaves a temporary file there, which the next start removes.
STATE=$XDG_STATE_HOME/thessedit
rm -rf "$STATE"
start_editor "$WORK/demo" 1
strace -f -o /dev/null -e trace=$renames -e inject=$renames:signal=KILL:when=1 -p "$EDITOR_PID" \
    2>"$WORK/strace.err" &
tracer=$!
poll "$E2E_BOUND" grep -q attached "$WORK/strace.err" || fail "strace did not attach: $(cat "$WORK/strace.err")"
button VICT
hex 9 3
killed_editor_gone
wait "$tracer" 2>/dev/null || true
[ "$EDITOR_STATUS" -eq 137 ] || fail "the editor writing its recovery copy was not killed (status $EDITOR_STATUS)"
others() { (cd "$STATE"/*/ && ls -A | grep -v -e '^recovery-.*\.copy$' -e '^kept-.*\.copy$' || true); }
[ -n "$(others)" ] || fail "the kill left no temporary file beside the recovery copy"
start_editor "$WORK/demo" 1
[ -z "$(others)" ] || fail "the next start left beside the recovery copies: $(others)"
stop_editor
note "a recovery copy's write killed mid-way leaves no temporary file after the next start"

# ---- a unit hidden by another, and a link to no file ------------------------------

# Units 0 and 1 (ground) on hex 2,2, units 2 and 3 on hex 5,3, where no other
# unit stands: on each the later one shows and hides the other.
python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "the scenario with hidden units could not be written"
import sys
folder, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
import gamefiles
records = gamefiles.equipment(folder + '/thesequp.eqp')
game_map = gamefiles.Map(folder + '/Map01.set', folder + '/Map01.stm')
scenario = gamefiles.Scenario(folder + '/Game001.scn', game_map, records)
hexes = [(2, 2), (5, 3)]
ground = [u for u in scenario.units if not scenario.is_air(u) and (u['x'], u['y']) not in hexes]
for unit in scenario.units:
    if (unit['x'], unit['y']) in hexes:
        unit['x'], unit['y'] = 20, 20 + hexes.index((unit['x'], unit['y']))
for i, unit in enumerate(ground[:4]):
    unit['x'], unit['y'] = hexes[i // 2]
open(folder + '/Game001.scn', 'wb').write(scenario.file_bytes())
PY
mkdir "$WORK/demo/maps"
ln -s maps/zero.stm "$WORK/demo/Map00.stm"
start_editor "$WORK/demo" 1
held_ctrl_click() {
    xdo keydown ctrl
    wait_idle "the Ctrl key"
    hex "$1" "$2"
    xdo keyup ctrl
    wait_idle "the Ctrl key let go"
}
held_ctrl_click 2 2
keys Delete
held_ctrl_click 5 3
keys ctrl+x
keys Escape
keys ctrl+s
poll "$E2E_BOUND" saved_files_present "$WORK/demo" || fail "Ctrl+S wrote no files"
python3 - "$WORK/demo" "$E2E_DIR" <<'PY' || fail "a hidden unit came back in the saved files"
import sys
folder, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
import gamefiles
records = gamefiles.equipment(folder + '/thesequp.eqp')
before = gamefiles.Scenario(folder + '/Game001.scn', gamefiles.Map(folder + '/Map01.set', folder + '/Map01.stm'),
                            records)
saved = gamefiles.Scenario(folder + '/Game000.scn', gamefiles.Map(folder + '/Map00.set', folder + '/Map00.stm'),
                           records)
left = [u for u in saved.units if (u['x'], u['y']) in [(2, 2), (5, 3)]]
assert not left, 'units left on the hexes: %r' % left
assert len(saved.units) == len(before.units) - 4, (len(saved.units), len(before.units))
PY
[ -L "$WORK/demo/Map00.stm" ] || fail "the link Map00.stm to no file was replaced by a file"
cmp -s "$WORK/demo/maps/zero.stm" "$WORK/demo/Map01.stm" || fail "the file the link Map00.stm names holds no save"
stop_editor
note "Delete and Ctrl+X take a unit hidden by another, and a link to no file yet is written through"
