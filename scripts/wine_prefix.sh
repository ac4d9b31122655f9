# A wine prefix of its own for each program a test or benchmark runs under
# wine, made in a moment from the shared one that scripts/test-windows.sh
# keeps in the cache:
#   source scripts/wine_prefix.sh
#   wine_private_prefix FOLDER     makes FOLDER a prefix and exports WINEPREFIX
#                                  (from WINEPREFIX, else the cache's prefix)
#   wine_prefix_server_pid         the process id of its wine server, once running
#   wine_private_prefix_end        ends its wine server and every process on it
#
# Why: every program of one prefix talks to that prefix's one wine server,
# and the server keeps one pointer position, one foreground window and one
# focus for all of them. Two editors on two X screens in one prefix (the
# latency table's two loops, or two test runs at once on a shared machine)
# take each other's clicks and keys: the window in front gets them, or the
# pointer a test moved on one screen is where the other editor finds it.
#
# The private prefix has its own registry and user folders (copies: a few
# megabytes) and links to the shared prefix's Windows folder and programs,
# which no test writes to. Its folder is new, so wine gives it a server of
# its own; the shared prefix's timestamp comes along, so wine does not
# rebuild it.

wine_private_prefix() {
    local folder=$1 cache=${THESS_WIN64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/thessedit-win64}
    local shared=${WINE_SHARED_PREFIX:-${WINEPREFIX:-$cache/wine-prefix}}
    [ -n "$shared" ] && [ -f "$shared/system.reg" ] || {
        echo "no wine prefix to start from (WINEPREFIX; scripts/test-windows.sh makes it)" >&2
        return 1
    }
    shared=$(cd "$shared" && pwd)
    WINE_SHARED_PREFIX=$shared
    mkdir -p "$folder/drive_c" "$folder/dosdevices" || return 1
    cp -p "$shared"/*.reg "$shared/.update-timestamp" "$folder/" || return 1
    cp -a "$shared/drive_c/users" "$folder/drive_c/" || return 1
    local entry
    for entry in "$shared/drive_c"/*; do
        [ "${entry##*/}" = users ] || ln -s "$entry" "$folder/drive_c/${entry##*/}"
    done
    ln -s ../drive_c "$folder/dosdevices/c:"
    ln -s / "$folder/dosdevices/z:"
    export WINEPREFIX=$(cd "$folder" && pwd)
    WINE_PRIVATE_PREFIX=$WINEPREFIX
}

# The server runs in a folder named after the prefix folder's device and
# inode.
wine_prefix_server_pid() {
    [ -n "${WINE_PRIVATE_PREFIX:-}" ] || return 1
    local name pid
    name=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINE_PRIVATE_PREFIX"))
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
        [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */"$name" ]] && { echo "$pid"; return 0; }
    done
    return 1
}

wine_private_prefix_end() {
    [ -n "${WINE_PRIVATE_PREFIX:-}" ] || return 0
    WINEPREFIX=$WINE_PRIVATE_PREFIX wineserver -k 2>/dev/null
    WINEPREFIX=$WINE_PRIVATE_PREFIX wineserver -w 2>/dev/null
    WINE_PRIVATE_PREFIX=
    return 0
}
