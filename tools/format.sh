#!/usr/bin/env bash
# tools/format.sh [--check]: formats the C and C++ sources of src/, host/, tools/, tests/, bench/
# and fuzz/ with the .clang-format at the root of the tree, using Debian's clang-format 14 (for
# which the style file was tuned; other versions may move a few lines), which it installs if it is
# missing. With --check it changes nothing, lists what it would change and fails if there is
# anything.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh format
clang_format=clang-format-14
mapfile -t files < <(git ls-files -- src host tools tests bench fuzz | grep -E '\.(h|c|cpp)$')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "$f"; status=1; }
  done
  exit $status
else
  "$clang_format" -i "${files[@]}"
fi
