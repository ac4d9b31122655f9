#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build (and, with --tests,
# to run its tests), only those that are missing. Uses sudo when not root.
# clang and libFuzzer (for the fuzz targets) are installed when they can be;
# without them the tests skip the fuzzing and say so.
set -euo pipefail

packages=(g++ cmake make pkg-config liballegro4-dev libx11-dev libpng-dev)
optional=()
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox python3 iproute2)
  optional+=(clang libclang-rt-dev)
fi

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
  install "${missing_optional[@]}" || echo "Could not install ${missing_optional[*]}: the fuzz targets will be skipped."
fi
