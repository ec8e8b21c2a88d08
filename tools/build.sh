#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: "default";
# "demo" for what tools/demo.sh runs, "asan" for the AddressSanitizer and
# UndefinedBehaviorSanitizer build, "fuzz", "windows-cross", "mac-cross").
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
tools/install-deps.sh "$preset"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
