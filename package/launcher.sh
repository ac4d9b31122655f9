#!/usr/bin/env bash
# What the desktop's menu entry runs. The editor works in the folder of the
# game's data files (tacmap.shp, thesequp.eqp, GameNNN.scn ...), so this asks
# for that folder, starting at the one chosen last, then for one of its
# scenarios or a new one, and starts the editor there. A file given to it
# (a GameNNN.scn opened with the entry or dropped on it) opens that scenario
# in the file's folder; another file or a folder asks for a scenario there.
# When the editor cannot start (a data file missing or damaged), its message
# is shown in a window and the folder asked for again. The questions are
# zenity's or kdialog's; without either it says how else to start.
#
#   thessedit-launcher [FILE]
#
# The editor is the one of this installation: bin/thessedit beside the
# libexec folder this lives in.
set -uo pipefail
editor=$(cd "$(dirname "$0")/../.." && pwd)/bin/thessedit
title=thessedit
last_folder_file=${XDG_STATE_HOME:-$HOME/.local/state}/thessedit/launcher-folder

if command -v zenity >/dev/null; then
    asker=zenity
elif command -v kdialog >/dev/null; then
    asker=kdialog
else
    asker=none
fi

say() {
    case $asker in
    zenity) zenity --error --no-markup --title="$title" --text="$1" ;;
    kdialog) kdialog --title "$title" --error "$1" ;;
    *)
        echo "$1" >&2
        command -v xmessage >/dev/null && xmessage -center "$1"
        ;;
    esac
}

# The game's folder, printed; fails when the question is cancelled.
choose_folder() {
    local start=$HOME
    [ -r "$last_folder_file" ] && [ -d "$(cat "$last_folder_file")" ] && start=$(cat "$last_folder_file")
    local question="thessedit: the folder of the game's data files (tacmap.shp ...)"
    case $asker in
    zenity) zenity --file-selection --directory --title="$question" --filename="$start/" ;;
    kdialog) kdialog --title "$question" --getexistingdirectory "$start" ;;
    esac
}

# The scenario numbers of a folder's GameNNN.scn files, in any letter case.
scenario_numbers() {
    local file name
    for file in "$1"/*; do
        name=$(basename "$file")
        [[ ${name,,} =~ ^game([0-9]{3})\.scn$ ]] && echo $((10#${BASH_REMATCH[1]}))
    done | sort -nu
}

# The scenario to open in a folder: its number, or "new" for an empty map
# (also when the folder has none); fails when the question is cancelled.
choose_scenario() {
    local numbers choices=() number
    mapfile -t numbers < <(scenario_numbers "$1")
    if [ ${#numbers[@]} -eq 0 ]; then
        echo new
        return 0
    fi
    for number in "${numbers[@]}"; do
        choices+=("$number" "$(printf 'Game%03d.scn' "$number")")
    done
    local question="Open which scenario of $1?"
    case $asker in
    zenity)
        zenity --list --title="$title" --text="$question" --column=Scenario --column=File --height=400 \
            new "a new scenario on an empty map" "${choices[@]}"
        ;;
    kdialog) kdialog --title "$title" --menu "$question" new "a new scenario on an empty map" "${choices[@]}" ;;
    esac
}

# Runs the editor in a folder on a scenario ("new" or "": none); its messages are
# shown when it could not start. Returns its status.
run_editor() {
    local folder=$1 scenario=$2 arguments=() output status
    # OK with no row chosen takes the first, a new scenario.
    [ "$scenario" = new ] || [ -z "$scenario" ] || arguments=("$scenario")
    output=$(cd "$folder" && "$editor" "${arguments[@]}" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        say "thessedit could not start in $folder (status $status):

$output"
    fi
    return $status
}

remember_folder() {
    mkdir -p "$(dirname "$last_folder_file")" && printf '%s\n' "$1" >"$last_folder_file"
}

# A file given: a scenario file opens at once; any other file or a folder
# names the game's folder.
if [ $# -gt 0 ]; then
    given=$1
    folder=$given
    [ -d "$given" ] || folder=$(dirname "$given")
    name=$(basename "$given")
    if [ ! -d "$given" ] && [[ ${name,,} =~ ^game([0-9]{3})\.scn$ ]]; then
        remember_folder "$folder"
        run_editor "$folder" $((10#${BASH_REMATCH[1]}))
        exit
    fi
    if [ "$asker" = none ]; then
        run_editor "$folder" new
        exit
    fi
    scenario=$(choose_scenario "$folder") || exit 0
    remember_folder "$folder"
    run_editor "$folder" "$scenario"
    exit
fi

if [ "$asker" = none ]; then
    say "thessedit works in the folder of the game's data files. To choose it here, install zenity or kdialog; \
or open a GameNNN.scn file with thessedit in the file manager; or start thessedit in a terminal in that folder \
(man thessedit)."
    exit 1
fi

# From the menu: a folder and a scenario, again after a failed start.
while folder=$(choose_folder); do
    [ -n "$folder" ] || exit 0
    remember_folder "$folder"
    scenario=$(choose_scenario "$folder") || continue
    run_editor "$folder" "$scenario" && exit 0
done
exit 0
