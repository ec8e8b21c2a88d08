#!/usr/bin/env bash
# Builds Ulvaron and flies one arrival with the plugin binary in the bundled demo
# simulator root: landing, activation, the stand found, taxi, guidance, stop, parking
# brake, beacon off, jetway.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh default
build/tools/ulvaron-sim/ulvaron-sim --xp-root tests/fixtures/demo arrive --airport XUDF --stand A1 "$@"
