#!/usr/bin/env bash
# Builds one preset (default: "default") and runs its tests; for the cross builds
# ("windows-cross", "mac-cross") those are the checks of the plugin binary and its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
tools/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
