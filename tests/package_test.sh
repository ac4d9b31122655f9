#!/usr/bin/env bash
# The Debian package that scripts/package.sh wrote, checked:
#
#   bash tests/package_test.sh PACKAGE.deb THESSDEMO
#
# Its name and Version are the project's version; its Depends name the
# Debian packages of the libraries the programs link; it holds exactly the
# files listed below; the menu entry passes desktop-file-validate and the
# metadata appstreamcli validate; each icon is as large as its folder says;
# each program's --version is "NAME VERSION" and its manual page has the
# words of its --help. Then, as root where no thessedit is installed and
# none of its files lies in the way (a throwaway machine, as CI's), the
# package is installed, thessedit-check from /usr/bin checks the demo data,
# and the package is removed again; anywhere else that part is skipped and
# says why (THESS_INSTALL_PACKAGE=no skips it too).
set -euo pipefail
package=$(realpath "${1:?usage: $0 PACKAGE.deb THESSDEMO}")
thessdemo=$(realpath "${2:?usage: $0 PACKAGE.deb THESSDEMO}")
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/thessedit-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
noted=0
fail() { echo "package: FAILED: $*"; failures=$((failures + 1)); }
# What a part showed, when none of its checks failed.
note() {
    [ "$failures" -eq "$noted" ] && echo "package: ok: $*"
    noted=$failures
}

version=$(sed -n 's/^project(thessedit VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || { fail "no version in CMakeLists.txt's project()"; exit 1; }
app=io.github.thessedit.thessedit
programs=(thessedit thessedit-render thessedit-check thessedit-dump thessedit-build)
icon_sizes=(16 22 24 32 48 64 128 256)

# ---- the name and the control fields -------------------------------------------
expected_name=thessedit_${version}_$(dpkg --print-architecture).deb
[ "$(basename "$package")" = "$expected_name" ] || fail "the package is $(basename "$package"), not $expected_name"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$package" Version)"
depends=$(dpkg-deb -f "$package" Depends)
dpkg-deb -x "$package" "$work/root"
# The Debian packages of the libraries the render tool links: Allegro's
# and libpng's, as dpkg-shlibdeps found them.
for library in liballeg libpng16; do
    path=$(ldd "$work/root/usr/bin/thessedit-render" | awk -v l="$library" '$1 ~ "^" l {print $3}')
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" | head -1 | cut -d: -f1)
    case ", $depends," in
    *", $owner "* | *", $owner,"*) ;;
    *) fail "Depends ($depends) does not name $owner, the package of $library" ;;
    esac
done
note "named $expected_name, Depends: $depends"

# ---- the files ---------------------------------------------------------------------
expected=$work/expected
{
    for program in "${programs[@]}"; do
        echo "./usr/bin/$program"
        echo "./usr/share/man/man1/$program.1.gz"
    done
    echo ./usr/libexec/thessedit/thessedit-launcher
    echo "./usr/share/applications/$app.desktop"
    echo "./usr/share/metainfo/$app.metainfo.xml"
    echo ./usr/share/doc/thessedit/changelog.gz
    for size in "${icon_sizes[@]}"; do echo "./usr/share/icons/hicolor/${size}x$size/apps/thessedit.png"; done
} | sort >"$expected"
dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/listed"
diff -u "$expected" "$work/listed" >&2 || fail "the files differ from the list (- expected, + in the package)"
for program in "${programs[@]}" ../libexec/thessedit/thessedit-launcher; do
    [ -x "$work/root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
note "$(wc -l <"$work/listed") files, as listed"

# ---- the menu entry, the metadata, the icon -------------------------------------
desktop=$work/root/usr/share/applications/$app.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $app.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "/usr/libexec/thessedit/thessedit-launcher %f" ] || fail "the entry runs $exec_line"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = thessedit ] || fail "the entry's icon is not thessedit"
metainfo=$work/root/usr/share/metainfo/$app.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate refused the metadata"; }
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)
[ "$newest" = "$version" ] || fail "the metadata's newest release is $newest, CHANGELOG.md's newest heading must be $version"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" || fail "the metadata launches no $app.desktop"
for size in "${icon_sizes[@]}"; do
    png=$work/root/usr/share/icons/hicolor/${size}x$size/apps/thessedit.png
    # Width and height, big-endian, after the signature and IHDR's length and name.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x$size icon is $width x $height"
done
note "desktop-file-validate, appstreamcli validate --no-net, ${#icon_sizes[@]} icons of their sizes"

# ---- the programs and their manual pages -----------------------------------------
# A text's words, one a line; a manual page's are those of its synopsis and
# description as they read (requests gone, escapes read, a subsection's
# heading with its colon again).
words() { tr -s ' \n' '\n\n' | sed '/^$/d'; }
page_words() {
    zcat "$1" | sed -n '/^\.SH SYNOPSIS/,/^\.SH \(KEYS\|SEE ALSO\)/p' | sed 's/^\.SS \(.*\)/\1:/' | grep -v '^\.' |
        sed -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g' | words
}
for program in "${programs[@]}"; do
    binary=$work/root/usr/bin/$program
    answer=$("$binary" --version) || fail "$program --version ended with status $?"
    [ "$answer" = "$program $version" ] || fail "$program --version printed \"$answer\""
    page=$work/root/usr/share/man/man1/$program.1.gz
    "$binary" --help | sed '1s/^[Uu]sage: *//' | words >"$work/help-words"
    page_words "$page" >"$work/page-words"
    diff -u "$work/help-words" "$work/page-words" >&2 || fail "$program's manual page does not say what --help says"
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "groff on $program's page: $warnings"
done
note "each program's --version is \"NAME $version\", each manual page says what --help says"

# ---- installed, where that may be done -------------------------------------------
install_skipped() {
    echo "package: SKIPPED installing it: $*"
}
files_in_the_way() {
    local file
    while read -r file; do
        if [ -e "${file#.}" ]; then echo "${file#.}"; fi
    done <"$expected"
}
try_installed() {
    if dpkg-query -W -f='${db:Status-Abbrev}' thessedit >/dev/null 2>&1; then
        install_skipped "a thessedit package is known to dpkg here ($(dpkg-query -W -f='${db:Status-Abbrev}${Version}' thessedit))"
        return
    fi
    local in_the_way
    in_the_way=$(files_in_the_way)
    if [ -n "$in_the_way" ]; then
        install_skipped "files of its own are here already: $(echo $in_the_way)"
        return
    fi
    local apt=(apt-get -qq -o DPkg::Lock::Timeout=300 -o Dpkg::Use-Pty=0)
    trap '"${apt[@]}" purge -y thessedit >/dev/null 2>&1; rm -rf "$work"' EXIT
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "$package" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "apt-get could not install the package"; return; }
    "$thessdemo" "$work/demo" >/dev/null
    local findings status=0
    findings=$(cd "$work/demo" && /usr/bin/thessedit-check 1) || status=$?
    local expected_findings='unit 5 at 28,9: transport "Halftrack Carrier" not available before 06/40, the scenario'"'"'s date is 05/10/40
unit 7 at 32,5: transport "Halftrack Carrier" not available before 06/40, the scenario'"'"'s date is 05/10/40
unit 13 at 34,21: "Quad Flak Carrier" not available before 06/41, the scenario'"'"'s date is 05/10/40'
    [ "$status" -eq 1 ] && [ "$findings" = "$expected_findings" ] ||
        fail "/usr/bin/thessedit-check 1 on the demo ended with $status and printed: $findings"
    [ "$(/usr/bin/thessedit --version)" = "thessedit $version" ] || fail "/usr/bin/thessedit --version"
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge -y thessedit >"$work/remove.log" 2>&1 ||
        { cat "$work/remove.log"; fail "apt-get could not remove the package"; }
    trap 'rm -rf "$work"' EXIT
    in_the_way=$(files_in_the_way)
    [ -z "$in_the_way" ] || fail "left behind after its removal: $(echo $in_the_way)"
    note "installed, /usr/bin/thessedit-check 1 on the demo data, removed again"
}
if [ "${THESS_INSTALL_PACKAGE:-yes}" = no ]; then
    install_skipped "THESS_INSTALL_PACKAGE=no"
elif [ "$(id -u)" -ne 0 ]; then
    install_skipped "only root installs it, on a throwaway machine"
else
    # One test run at a time installs it: runs side by side see each
    # other's installation and wait, then find the machine clean again.
    exec 9>/run/lock/thessedit-package-test.lock
    flock 9
    try_installed
    flock -u 9
fi

[ "$failures" -eq 0 ] || { echo "package: $failures checks FAILED"; exit 1; }
echo "package: passed ($(stat -c %s "$package") bytes)"
