#!/usr/bin/env bash
# tools/format.sh [--check]: formats the C and C++ sources of src/, host/, tools/, tests/, bench/
# and fuzz/ with the .clang-format at the root of the tree, using Debian's clang-format (14, for
# which the style file was tuned; other versions may move a few lines). With --check it changes
# nothing, lists what it would change and fails if there is anything.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-format
fi
mapfile -t files < <(git ls-files -- src host tools tests bench fuzz | grep -E '\.(h|c|cpp)$')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "$f"; status=1; }
  done
  exit $status
else
  clang-format -i "${files[@]}"
fi
