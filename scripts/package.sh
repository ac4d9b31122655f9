#!/usr/bin/env bash
# Builds the Debian package of the editor and its tools:
#
#   bash scripts/package.sh
#
# Installs what is missing (the build's packages, dpkg-dev for the
# dependencies, the checks' tools), builds the programs without tests into
# build-pkg/ for /usr, and writes build-pkg/thessedit_VERSION_ARCH.deb with
# CPack: the five programs in /usr/bin, their manual pages, the menu entry
# and its launcher, the icon and the AppStream metadata. Its Depends are
# found by dpkg-shlibdeps from the libraries the programs link.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-pkg

bash "$top/scripts/install-deps.sh" --package
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DTHESS_TESTS=OFF \
    -DTHESS_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/thessedit_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(ls "$build"/thessedit_*.deb)
echo "Wrote $package ($(stat -c %s "$package") bytes)"
