#!/usr/bin/env bash
# tools/install-deps.sh [PRESET]: installs the Debian packages that building and testing
# Ulvaron needs, those missing only; a PRESET's own ones too.
set -euo pipefail
preset=${1:-}

packages=(cmake ninja-build g++ clang libclang-rt-dev libgtest-dev libbenchmark-dev libpng-dev gzip
          g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 zip)
# windows-cross: zlib for ulvaron-sim.exe's pictures, and 64-bit Wine (no recommends: it runs
# headless) to run the Windows build.
windows_packages=(libz-mingw-w64-dev wine64)

missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
missing_windows=()
[ "$preset" != windows-cross ] || mapfile -t missing_windows < <(missing_of "${windows_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_windows[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]} ${missing_windows[*]}"
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
[ ${#missing_windows[@]} -eq 0 ] ||
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing_windows[@]}"
