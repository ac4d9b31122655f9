#!/usr/bin/env bash
# The menu entry's launcher (package/launcher.sh), installed as it is in a
# package beside a stand-in editor that notes the folder and arguments it
# was started with, and with stand-ins for zenity and kdialog that note each
# question and give the answers a case sets: a scenario file opens in its
# folder, the menu asks for the folder (starting at the last one) and a
# scenario, a failed start shows the editor's message and asks again, and
# without zenity or kdialog the launcher says how else to start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo "$WORK/demo"
mkdir -p "$WORK/no-scenarios" "$WORK/home" "$WORK/tools" "$WORK/with-zenity" "$WORK/with-kdialog" \
    "$WORK/installed/bin" "$WORK/installed/libexec/thessedit"
launcher=$WORK/installed/libexec/thessedit/thessedit-launcher
cp "$E2E_DIR/../../package/launcher.sh" "$launcher"

# Only the tools the launcher and the stand-ins need, so that a zenity or kdialog of this
# machine is not found.
for tool in bash dirname basename cat mkdir sort head sed; do ln -s "$(command -v "$tool")" "$WORK/tools/$tool"; done

cat >"$WORK/installed/bin/thessedit" <<EOF
#!/bin/bash
echo "\$PWD \$*" >>"$WORK/started"
[ ! -f "$WORK/fail" ] || { echo "tacmap.shp: no such file"; exit 10; }
EOF
# The stand-in asker: notes its question, then gives the next answer
# ("cancel" ends it with 1); an error message takes no answer.
cat >"$WORK/asker" <<EOF
#!/bin/bash
echo "\$(basename "\$0") \$*" >>"$WORK/asked"
case "\$*" in *--error*) exit 0 ;; esac
answer=\$(head -1 "$WORK/answers")
sed -i 1d "$WORK/answers"
[ "\$answer" != cancel ] || exit 1
echo "\$answer"
EOF
chmod +x "$WORK/installed/bin/thessedit" "$WORK/asker" "$launcher"
ln -s "$WORK/asker" "$WORK/with-zenity/zenity"
ln -s "$WORK/asker" "$WORK/with-kdialog/kdialog"

# launch ASKER ANSWERS ARGUMENT...: the launcher with that asker (zenity,
# kdialog or none) and answers (one a line); sets STATUS, ASKED, STARTED.
launch() {
    local asker=$1
    printf '%s' "$2" >"$WORK/answers"
    shift 2
    rm -f "$WORK/asked" "$WORK/started"
    touch "$WORK/asked" "$WORK/started"
    STATUS=0
    env -i HOME="$WORK/home" XDG_STATE_HOME="$WORK/state" PATH="$WORK/tools:$WORK/with-$asker" "$launcher" "$@" \
        >"$WORK/out" 2>&1 || STATUS=$?
    ASKED=$(cat "$WORK/asked")
    STARTED=$(cat "$WORK/started")
}
expect() {
    local what=$1 status=$2 started=$3 asked=$4
    [ "$STATUS" -eq "$status" ] || fail "$what: status $STATUS, not $status ($(cat "$WORK/out"))"
    [ "$STARTED" = "$started" ] || fail "$what: the editor started as \"$STARTED\", not \"$started\""
    case $ASKED in $asked) ;; *) fail "$what: the questions were \"$ASKED\", not \"$asked\"" ;; esac
    note "$what"
}

launch zenity $'cancel\n'
expect "the menu asks for the folder, in the home folder at first; cancelled, nothing starts" 0 "" \
    "zenity --file-selection --directory *--filename=$WORK/home/"

launch zenity "" "$WORK/demo/Game001.scn"
expect "a scenario file opens in its folder, nothing asked, the folder kept" 0 "$WORK/demo 1" ""

launch zenity "$WORK/demo"$'\n1\n'
expect "the folder, starting at the last one, and then one of its scenarios" 0 "$WORK/demo 1" \
    "zenity --file-selection --directory *--filename=$WORK/demo/
zenity --list *new a new scenario on an empty map 1 Game001.scn"

launch zenity "$WORK/demo"$'\nnew\n'
expect "a new scenario: the editor without a number" 0 "$WORK/demo " \
    "zenity --file-selection --directory *--filename=$WORK/demo/
zenity --list *"

launch zenity "$WORK/demo"$'\n\n'
expect "OK with no scenario chosen takes the first row, a new scenario" 0 "$WORK/demo " "zenity --file-selection *"

launch zenity "$WORK/no-scenarios"$'\n'
expect "a folder without scenarios opens an empty map at once" 0 "$WORK/no-scenarios " "zenity --file-selection *"

touch "$WORK/fail"
launch zenity "$WORK/demo"$'\n1\ncancel\n'
expect "a failed start shows the editor's message and asks for the folder again" 0 "$WORK/demo 1" \
    "zenity --file-selection *
zenity --list *
zenity --error --no-markup --title=thessedit --text=thessedit could not start in $WORK/demo (status 10):

tacmap.shp: no such file
zenity --file-selection *"
rm "$WORK/fail"

launch kdialog "$WORK/demo"$'\n1\n'
expect "kdialog asks the same" 0 "$WORK/demo 1" \
    "kdialog --title * --getexistingdirectory $WORK/demo
kdialog --title thessedit --menu Open which scenario of $WORK/demo? new a new scenario on an empty map 1 Game001.scn"

launch none "" "$WORK/demo/tacmap.shp"
expect "without an asker, another file of the folder opens an empty map there" 0 "$WORK/demo " ""

launch none ""
expect "without an asker the menu says how else to start" 1 "" ""
grep -q "install zenity or kdialog" "$WORK/out" || fail "the launcher without an asker said: $(cat "$WORK/out")"
