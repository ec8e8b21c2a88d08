#!/usr/bin/env bash
# Builds Ulvaron and runs the demo: one arrival with the plugin binary in the bundled demo
# simulator root, the DGS drawn as the pilot sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh default
build/tools/ulvaron-sim/ulvaron-sim demo "$@"
