#!/usr/bin/env bash
# The command-line tools of the Windows build under wine against the Linux
# build's, on the demo data and on the largest data set the formats allow:
# thessedit-dump writes the same text, thessedit-check the same lines with
# the same status, thessedit-render pictures of the same size, palette and
# pixels; a scenario that cannot be read gives the same message and status;
# thessedit-build makes the same files from the text (with Windows' line
# ends under wine);
# a picture written over a read-only file fails as on Linux, with the same
# message, and leaves the file as it was; every program's --version is the
# Linux one's.
#   bash tests/e2e/wine_tools.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux=$(cd "${1:?usage: $0 LINUX_BUILD WINDOWS_BUILD}" && pwd)
windows=$(cd "${2:?usage: $0 LINUX_BUILD WINDOWS_BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/thess-winetools.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "ok: $*"; }

# both NAME TOOL ARGUMENT...: the tool of each build in the current folder;
# standard output and error into NAME.linux / NAME.windows, the statuses
# into NAME.status.
both() {
    local name=$1 tool=$2
    shift 2
    local linux_status=0 windows_status=0
    "$linux/$tool" "$@" >"$work/$name.linux" 2>&1 || linux_status=$?
    wine "$windows/$tool.exe" "$@" >"$work/$name.windows" 2>&1 || windows_status=$?
    [ "$linux_status" = "$windows_status" ] ||
        fail "$name: $tool ended with status $windows_status under wine, $linux_status on Linux"
    cmp -s "$work/$name.linux" "$work/$name.windows" ||
        fail "$name: $tool printed other text under wine: $(diff "$work/$name.linux" "$work/$name.windows" | head -5)"
}

# same_pixels A B: two PNG files of the same size, palette and pixels.
same_pixels() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ': not a PNG file'
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack_from('>I4s', data, at)
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour = struct.unpack_from('>IIBB', chunks[b'IHDR'][0])
    assert (depth, colour) == (8, 3), path + ': not an 8-bit indexed picture'
    raw = zlib.decompress(b''.join(chunks[b'IDAT']))
    rows, previous, stride = [], bytearray(width), width + 1
    for y in range(height):
        kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1: row[x] = (row[x] + left) & 255
            elif kind == 2: row[x] = (row[x] + up) & 255
            elif kind == 3: row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, chunks[b'PLTE'][0], rows

sys.exit(0 if pixels(sys.argv[1]) == pixels(sys.argv[2]) else 1)
PY
}

tools_on() {
    local what=$1
    both "$what-dump" thessedit-dump 1
    both "$what-check" thessedit-check 1
    note "$what: the same dump text and check lines"
    for picture in plain:"" air:"--air" victory:"--markers victory"; do
        local name=${picture%%:*} options=${picture#*:}
        # shellcheck disable=SC2086
        both "$what-render-$name" thessedit-render 1 "$work/$name.linux.png" $options
        mv "$work/$name.linux.png" "$work/$name.png"
        # shellcheck disable=SC2086
        wine "$windows/thessedit-render.exe" 1 "$name.windows.png" $options >/dev/null 2>&1 ||
            fail "$what: thessedit-render $options failed under wine"
        same_pixels "$work/$name.png" "$name.windows.png" || fail "$what: the $name picture differs under wine"
    done
    note "$what: the same pictures"
}

"$linux/thessdemo" "$work/demo" >/dev/null
"$linux/thessdemo" --largest "$work/largest" >/dev/null

cd "$work/demo"
tools_on demo
cd "$work/largest"
tools_on largest

cd "$work/demo"
both missing thessedit-dump 7
note "a scenario that cannot be read: the same message and status"

for program in thessedit thessedit-render thessedit-check thessedit-dump thessedit-build; do
    both "version-$program" "$program" --version
done
note "each program's --version, the editor's too, prints what it prints on Linux"

# The text back to files: under wine from the text as a Windows editor
# saves it (lines ending in CR LF), on Linux from the dump as it is.
"$linux/thessedit-dump" 1 >scenario.txt
sed 's/$/\r/' scenario.txt >scenario-crlf.txt
"$linux/thessedit-build" 5 scenario.txt >/dev/null 2>&1 || fail "thessedit-build failed on Linux"
mkdir built-linux && mv Game005.scn Map05.set Map05.stm built-linux/
wine "$windows/thessedit-build.exe" 5 scenario-crlf.txt >/dev/null 2>&1 || fail "thessedit-build failed under wine"
for file in Game005.scn Map05.set Map05.stm; do
    cmp -s "built-linux/$file" "$file" || fail "$file built under wine differs from the Linux build's"
done
note "the dump's text, with CR LF line ends, builds under wine the files it builds on Linux"

printf 'old picture' >"$work/demo/locked.png"
chmod 444 "$work/demo/locked.png"
both locked thessedit-render 1 locked.png
grep -q 'locked.png: Permission denied' "$work/locked.windows" || fail "no reason given: $(cat "$work/locked.windows")"
[ "$(cat "$work/demo/locked.png")" = "old picture" ] || fail "the read-only picture was changed"
note "a read-only picture is not replaced, with the same message as on Linux"
