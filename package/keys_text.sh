#!/usr/bin/env bash
# README's keys table of the main screen (which a unit test keeps equal to
# the editor's own, row for row) as plain text in two columns, for the
# manual page and the Windows zip's README:
#
#   bash keys_text.sh README.md
set -euo pipefail
awk -F' [|] ' '
    BEGIN { n = 0; width = 0 }
    $0 == "| keys | what they do |" { table = 1; next }
    table && /^[|]---/ { next }
    table && !/^[|] / { exit }
    table { keys[n] = substr($1, 3); what[n] = substr($2, 1, length($2) - 2); n++ }
    END {
        if (n == 0) { print "keys_text.sh: no keys table in " FILENAME > "/dev/stderr"; exit 1 }
        for (i = 0; i < n; i++) if (length(keys[i]) > width) width = length(keys[i])
        for (i = 0; i < n; i++) printf "  %-" width "s  %s\n", keys[i], what[i]
    }' "${1:?usage: $0 README.md}"
