#!/usr/bin/env bash
# Builds Ulvaron and reads the bundled demo simulator root as the plugin does at start,
# printing its log and the stands of the demo field.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh default
build/bench/collect tests/fixtures/demo XUDF XUGB
