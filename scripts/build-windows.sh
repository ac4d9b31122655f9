#!/usr/bin/env bash
# Cross-builds the editor and its command-line tools for 64-bit Windows and
# writes build-win64/thessedit-VERSION-win64.zip (and the same zip as
# build-win64/thessedit-win64.zip):
#
#   bash scripts/build-windows.sh [--tests]
#
# Installs what is missing (Debian's mingw-w64 compilers; with --tests also
# wine and the X tools its tests need), fetches the library's source and
# libpng's from Debian's own source packages (their upstream tarballs, checked
# against the checksums in scripts/win64/sources.sha256), mends the library
# with the patches in scripts/win64/, and builds both once into a cache
# outside the clone ($THESS_WIN64_CACHE, else ~/.cache/thessedit-win64), so
# later runs take seconds. zlib is Debian's own mingw build. Every program is
# one .exe that needs only Windows' own DLLs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
win=$top/scripts/win64
build=$top/build-win64
cache=${THESS_WIN64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/thessedit-win64}
jobs=$(nproc)

deps=(--windows)
[ "${1:-}" = "--tests" ] && deps+=(--wine)
bash "$top/scripts/install-deps.sh" "${deps[@]}"

source "$win/libraries.sh"

prefix=$cache/prefix-$(libraries_key)
# Clones of other branches may share the cache: one run builds a prefix
# while the others wait for it.
mkdir -p "$cache"
exec 9>"$cache/build.lock"
flock 9
if [ ! -f "$prefix/built" ]; then
    fetch allegro4.4 "$allegro_tarball"
    fetch libpng1.6 "$libpng_tarball"
    echo "Building the library and libpng for Windows into $prefix"
    rm -rf "$prefix"
    build_libraries "$prefix"
    touch "$prefix/built"
fi
flock -u 9
# Builds of other patches or checksums go once no build has used them for a
# day: clones of other branches may share the cache and use theirs now.
touch "$prefix"
find "$cache" -maxdepth 1 -name 'prefix-*' ! -path "$prefix" -mmin +1440 -exec rm -rf {} +

# What CMake found in another build of the libraries is gone.
mkdir -p "$build"
if ! grep -qsx "THESS_WIN64_PREFIX:PATH=$prefix" "$build/CMakeCache.txt"; then
    rm -f "$build/CMakeCache.txt"
fi
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$win/mingw64-toolchain.cmake" -DTHESS_WIN64_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$jobs"

# The zip, named with the version: the programs (without their debugging
# symbols), README-windows.txt with the version and the keys table as plain
# text, and the licences of what is linked in; every text file with Windows'
# line ends. build-win64/thessedit-win64.zip is the same zip under the name
# the tests use.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
release=thessedit-$version-win64
stage=$build/zip/$release
rm -rf "$build/zip"
mkdir -p "$stage"
programs=()
for program in "$build"/thessedit*.exe; do
    case $(basename "$program") in thessedit-stockloop.exe) continue ;; esac
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$program")" "$program"
    programs+=("$(basename "$program")")
done
windows_text() { sed 's/\r*$/\r/'; }
{
    # The title's underline as long as the title with its version.
    sed "s/@VERSION@/$version/" "$win/README-windows.txt" |
        awk 'NR == 1 { title = $0 } NR == 2 { $0 = title; gsub(/./, "=") } { print }'
    bash "$top/package/keys_text.sh" "$top/README.md"
} | windows_text >"$stage/README-windows.txt"
for licence in "$prefix"/LICENSE-*.txt; do
    windows_text <"$licence" >"$stage/$(basename "$licence")"
done
rm -f "$build"/thessedit-*win64.zip
(cd "$build/zip" && python3 -m zipfile -c "$build/$release.zip" "$release")
cp "$build/$release.zip" "$build/thessedit-win64.zip"
echo "Wrote $build/$release.zip (also as thessedit-win64.zip): ${programs[*]}"
