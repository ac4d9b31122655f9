# The Windows builds of the library and libpng, for scripts/build-windows.sh
# (which sources this with top, win, cache and jobs set): their upstream
# tarballs fetched from Debian's source packages and checked, the library
# mended by the patches beside this file, both built statically into a
# prefix of the cache named by libraries_key, the hash of everything that
# decides how they are built (this file too, not the zip's making).

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The checksum kept for an upstream tarball.
expected_sha256() { awk -v f="$1" '$2 == f {print $1}' "$win/sources.sha256"; }

verified() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$(expected_sha256 "$(basename "$1")")" ]; }

# Source packages need deb-src entries: the same archives and suites as the
# machine's own deb entries.
ensure_source_entries() {
    if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    echo "Adding deb-src entries for the suites this machine uses"
    local entries
    entries=$(mktemp)
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN {RS = ""; ORS = "\n\n"} /(^|\n)Types:[^\n]*deb/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$file"
    done >"$entries"
    if [ -s "$entries" ]; then
        "${as_root[@]}" install -m 644 "$entries" /etc/apt/sources.list.d/thessedit-deb-src.sources
    fi
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null >"$entries" || true
    if [ -s "$entries" ]; then
        "${as_root[@]}" install -m 644 "$entries" /etc/apt/sources.list.d/thessedit-deb-src.list
    fi
    rm -f "$entries"
    "${as_root[@]}" apt-get update -qq
}

# fetch PACKAGE TARBALL: the upstream tarball of a Debian source package,
# into the cache, checked. Only the tarball is needed: the package's own
# patches (which do not always arrive) are not applied.
fetch() {
    local package=$1 tarball=$2 downloads=$cache/downloads
    verified "$downloads/$tarball" && return 0
    ensure_source_entries
    mkdir -p "$downloads"
    local scratch
    scratch=$(mktemp -d "$downloads/fetch.XXXXXX")
    echo "Fetching the source of $package"
    (cd "$scratch" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || true
    if ! verified "$scratch/$tarball"; then
        rm -rf "$scratch"
        echo "Could not fetch $tarball with a matching checksum (apt-get source $package)" >&2
        exit 1
    fi
    mv "$scratch/$tarball" "$downloads/$tarball"
    rm -rf "$scratch"
}

# Whatever decides how the libraries are built: a change rebuilds them.
libraries_key() {
    cat "$win/sources.sha256" "$win"/allegro-*.patch "$win/mingw64-toolchain.cmake" "$win/libraries.sh" |
        sha256sum | cut -c1-16
}

# unpack TARBALL FOLDER: a fresh copy of the source in FOLDER.
unpack() {
    rm -rf "$2"
    mkdir -p "$2"
    tar xzf "$cache/downloads/$1" -C "$2" --strip-components=1
}

build_libraries() {
    local prefix=$1 sources=$cache/sources
    unpack "$allegro_tarball" "$sources/allegro"
    for patch in "$win"/allegro-*.patch; do
        patch -d "$sources/allegro" -p1 --quiet --forward <"$patch"
    done
    cmake -S "$sources/allegro" -B "$sources/allegro-build" -DCMAKE_TOOLCHAIN_FILE="$win/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSHARED=OFF -DWANT_EXAMPLES=OFF \
        -DWANT_TESTS=OFF -DWANT_TOOLS=OFF -DWANT_DOCS=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF \
        -DWANT_JPGALLEG=OFF >"$sources/allegro.log" 2>&1 &&
        cmake --build "$sources/allegro-build" -j"$jobs" >>"$sources/allegro.log" 2>&1 &&
        cmake --install "$sources/allegro-build" >>"$sources/allegro.log" 2>&1 ||
        { tail -30 "$sources/allegro.log" >&2; exit 1; }
    sed '/^@/d' "$sources/allegro/docs/src/license._tx" >"$prefix/LICENSE-allegro.txt"

    unpack "$libpng_tarball" "$sources/libpng"
    cmake -S "$sources/libpng" -B "$sources/libpng-build" -DCMAKE_TOOLCHAIN_FILE="$win/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
        >"$sources/libpng.log" 2>&1 &&
        cmake --build "$sources/libpng-build" -j"$jobs" >>"$sources/libpng.log" 2>&1 &&
        cmake --install "$sources/libpng-build" >>"$sources/libpng.log" 2>&1 ||
        { tail -30 "$sources/libpng.log" >&2; exit 1; }
    cp "$sources/libpng/LICENSE" "$prefix/LICENSE-libpng.txt"
    cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/LICENSE-zlib.txt"
    rm -rf "$sources"
}

allegro_tarball=allegro4.4_4.4.3.1.orig.tar.gz
libpng_tarball=libpng1.6_1.6.39.orig.tar.gz
