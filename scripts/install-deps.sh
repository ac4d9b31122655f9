#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build (and, with --tests,
# to run its tests), only those that are missing. Uses sudo when not root.
# clang and libFuzzer (for the fuzz targets) are installed when they can be;
# without them the tests skip the fuzzing and say so.
#   bash scripts/install-deps.sh [--tests] [--windows] [--wine] [--package]
# --windows: what the cross-build for Windows needs (scripts/build-windows.sh);
# --package: what the Debian package's build and its checks need
# (scripts/package.sh: dpkg-shlibdeps, desktop-file-validate, appstreamcli);
# --wine: wine and the X tools its tests need, when wine can be installed
# (without it those tests are skipped and say so).
set -euo pipefail

packages=(g++ cmake make pkg-config liballegro4-dev libx11-dev libpng-dev python3)
optional=()
for option in "$@"; do
  case $option in
  --tests)
    packages+=(libgtest-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox python3 iproute2)
    optional+=(clang libclang-rt-dev)
    ;;
  --windows) packages+=(python3 g++-mingw-w64-x86-64 mingw-w64-tools libz-mingw-w64-dev) ;;
  --wine)
    packages+=(xvfb xdotool x11-apps python3)
    optional+=(wine wine64)
    ;;
  --package) packages+=(dpkg-dev desktop-file-utils appstream groff-base) ;;
  *) echo "usage: $0 [--tests] [--windows] [--wine] [--package]" >&2; exit 2 ;;
  esac
done

missing_of() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || echo "$package"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_optional < <(missing_of "${optional[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]} ${missing_optional[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
install() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$@"
}
"${as_root[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  install "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "Installing: ${missing_optional[*]}"
  install "${missing_optional[@]}" || echo "Could not install ${missing_optional[*]}: what needs them will be skipped."
fi
