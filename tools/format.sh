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
# The files git tracks; without git or outside a repository there is nothing to check against.
if ! listing=$(git ls-files -- src host tools tests bench fuzz 2>&1); then
  echo "tools/format.sh: can't list the sources with git: $listing" >&2
  exit 1
fi
mapfile -t files < <(grep -E '\.(h|c|cpp)$' <<<"$listing" || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "tools/format.sh: git lists no sources under src host tools tests bench fuzz" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "$f"; status=1; }
  done
  exit $status
else
  "$clang_format" -i "${files[@]}"
fi
