#!/usr/bin/env bash
# A program's manual page made of its own --help and --version, so the two
# always say the same, written gzipped to OUT:
#
#   bash manpage.sh PROGRAM SUMMARY DATE OUT [KEYS_TEXT] [SEE_ALSO...]
#
# The help's leading "usage:" lines become the synopsis, the rest the
# description: a blank line starts a paragraph, indented lines stand as they
# are, a line that is only a label ending in ':' heads a subsection. KEYS_TEXT
# (a file, or '' for none) is the keys table as plain text, shown as a
# section of its own; SEE_ALSO names the other pages.
set -euo pipefail
program=${1:?usage: $0 PROGRAM SUMMARY DATE OUT [KEYS_TEXT] [SEE_ALSO...]}
summary=$2 date=$3 out=$4 keys=${5:-}
shift 4
[ $# -eq 0 ] || shift
name=$(basename "$program")

help=$("$program" --help)
version=$("$program" --version)

# Text as roff reads it: backslashes and hyphens literal, no line taken for
# a request.
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"; }

page() {
    echo ".TH $(echo "$name" | tr '[:lower:]' '[:upper:]' | roff) 1 \"$date\" \"$(echo "$version" | roff)\" \"User Commands\""
    echo ".SH NAME"
    echo "$(echo "$name" | roff) \\- $(echo "$summary" | roff)"
    echo ".SH SYNOPSIS"
    echo ".nf"
    awk 'NR == 1 || (started && /^ /) { started = 1; sub(/^[Uu]sage: */, ""); sub(/^ +/, ""); print; next } { exit }' \
        <<<"$help" | roff
    echo ".fi"
    echo ".SH DESCRIPTION"
    awk 'NR == 1 || (synopsis && /^ /) { synopsis = 1; next } { synopsis = 0; print }' <<<"$help" | roff | awk '
        function fill() { if (nofill) { print ".fi"; nofill = 0 } }
        /^$/ { fill(); paragraph = 1; next }
        {
            heading = /^[A-Z][A-Za-z ]*:$/
            if (paragraph && !heading) print ".PP"
            paragraph = 0
            if (/^ /) { if (!nofill) { print ".nf"; nofill = 1 }; print; next }
            fill()
            if (heading) { sub(/:$/, ""); print ".SS " $0; next }
            print
        }
        END { fill() }'
    if [ -n "$keys" ]; then
        echo ".SH KEYS"
        echo ".nf"
        roff <"$keys"
        echo ".fi"
    fi
    if [ $# -gt 0 ]; then
        echo ".SH SEE ALSO"
        local others=() other
        for other in "$@"; do others+=("\\fB$(echo "$other" | roff)\\fR(1)"); done
        (IFS=,; echo "${others[*]}" | sed 's/,/, /g')
    fi
}

page "$@" | gzip -9n >"$out.tmp"
mv "$out.tmp" "$out"
