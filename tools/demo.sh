#!/usr/bin/env bash
# Builds what the demo needs, and only that (the plugin, the substitute host and ulvaron-sim: the
# preset "demo", in build-demo/), then runs it: one arrival with the plugin binary in the bundled
# demo simulator root, the DGS drawn as the pilot sees it (in words when the output is no
# terminal). The set-up keeps quiet: what it installs and builds goes to build-demo/setup.log,
# which a failure names. Arguments go to `ulvaron-sim demo` (--realtime, --log).
set -euo pipefail
cd "$(dirname "$0")/.."
log=build-demo/setup.log
mkdir -p build-demo
echo "tools/demo.sh: setting up (output in $log)" >&2
if ! tools/build.sh demo >"$log" 2>&1; then
  echo "tools/demo.sh: the set-up failed; the last lines of $log:" >&2
  tail -n 15 "$log" >&2
  exit 1
fi
exec build-demo/tools/ulvaron-sim/ulvaron-sim demo "$@"
