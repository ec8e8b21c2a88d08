#!/usr/bin/env bash
# Builds the plugin for Linux, Windows and macOS (presets default, windows-cross, mac-cross)
# and packs one fat plugin folder into dist/Ulvaron-<version>.zip:
#   Ulvaron/lin_x64/Ulvaron.xpl  Ulvaron/win_x64/Ulvaron.xpl  Ulvaron/mac_x64/Ulvaron.xpl
#   Ulvaron/resources/  Ulvaron/cfg/  Ulvaron/README.md  Ulvaron/pictures/
# each binary stripped, no debug files, nothing outside Ulvaron/. The archive is checked
# after it is written. Other presets may be named instead (tools/package.sh default); the
# archive then holds their platforms only.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default windows-cross mac-cross)

fail() {
  echo "tools/package.sh: $*" >&2
  exit 1
}

# cmake reads the presets: a fresh machine (the release's container) has none before this.
command -v cmake >/dev/null || tools/install-deps.sh default
known=$(cmake --list-presets=configure | sed -n 's/^  "\([^"]*\)".*/\1/p' | tr '\n' ' ')
for preset in "${presets[@]}"; do
  [[ " $known" == *" $preset "* ]] ||
    fail "CMakePresets.json has no configure preset '$preset' (it has: ${known% }); the archive needs it"
done

version=$(sed -n 's/^project(Ulvaron VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "can't read the version from CMakeLists.txt"
zip="dist/Ulvaron-$version.zip"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each preset built and installed on its own, so that each platform's folder is known.
platforms=()
for preset in "${presets[@]}"; do
  echo "== $preset"
  tools/build.sh "$preset"
  build_dir=$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')
  [ -d "$build_dir" ] || fail "can't tell the build folder of preset '$preset'"
  cmake --install "$build_dir" --prefix "$work/$preset" --component plugin >/dev/null
  found=("$work/$preset"/Ulvaron/*_x64)
  [ ${#found[@]} -eq 1 ] && [ -d "${found[0]}" ] ||
    fail "preset '$preset' installs no single platform folder: ${found[*]}"
  platforms+=("$(basename "${found[0]}")")
done

# The folders of all presets merged; what they share (resources/, cfg/, README.md, pictures/)
# must agree.
mkdir "$work/stage"
for preset in "${presets[@]}"; do
  if [ -d "$work/stage/Ulvaron" ]; then
    diff -r -x '*_x64' "$work/stage/Ulvaron" "$work/$preset/Ulvaron" >/dev/null ||
      fail "preset '$preset' installs other resources, cfg, README or pictures than '${presets[0]}'"
  fi
  cp -R "$work/$preset/Ulvaron" "$work/stage/"
done

mkdir -p dist
rm -f "$zip"
(cd "$work/stage" && cmake -E tar cf "$OLDPWD/$zip" --format=zip Ulvaron)

# --- The archive's check ------------------------------------------------------------------

problems=()
problem() { problems+=("$*"); }

listing=$(cmake -E tar tf "$zip")
while IFS= read -r entry; do
  case "$entry" in
    Ulvaron | Ulvaron/*) ;;
    *) problem "'$entry' lies outside Ulvaron/" ;;
  esac
  case "$entry" in
    *.debug | *.pdb | *.dSYM | *.dSYM/*) problem "'$entry' is a debug file" ;;
  esac
done <<<"$listing"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$OLDPWD/$zip")
folder="$work/unpacked/Ulvaron"
top=$(cd "$folder" && ls -A | sort | tr '\n' ' ')
expected=$(printf '%s\n' README.md cfg pictures resources "${platforms[@]}" | sort | tr '\n' ' ')
[ "$top" = "$expected" ] || problem "Ulvaron/ holds '$top', expected '$expected'"
cmp -s "$folder/README.md" package/README.md || problem "Ulvaron/README.md is not package/README.md"
# The licence travels with the binaries in the README alone.
[[ $(<"$folder/README.md") == *"$(<LICENSE)"* ]] || problem "Ulvaron/README.md lacks the text of LICENSE"
# Every picture the README shows, beside it: the README is read from the unpacked folder.
while IFS= read -r picture; do
  [ -f "$folder/$picture" ] || problem "Ulvaron/README.md shows $picture, which the package lacks"
done < <(grep -o 'src="[^"]*"' "$folder/README.md" | sed 's/^src="//; s/"$//')
[ -d "$folder/cfg" ] || problem "no Ulvaron/cfg/"
for obj in Marshaller.obj SafedockT2-6m-pole.obj Marshaller_XP11.obj SafedockT2-6m-pole_XP11.obj; do
  [ -f "$folder/resources/$obj" ] || problem "no Ulvaron/resources/$obj"
done

need_tool() { command -v "$1" >/dev/null || fail "$1 is needed to check the $2 binary"; }
# An LLVM tool under its plain name, its versioned name or in LLVM's own folder.
llvm_tool() {
  local tool
  for tool in "$1" "$1"-{19,18,17,16,15,14} /usr/lib/llvm-*/bin/"$1"; do
    command -v "$tool" >/dev/null && { echo "$tool"; return; }
  done
  fail "$1 (LLVM) is needed to check the macOS binary"
}

# Each platform's binary: the right format, and no debug information in it.
for platform in "${platforms[@]}"; do
  binaries=$(cd "$folder/$platform" && ls -A | tr '\n' ' ')
  [ "$binaries" = "Ulvaron.xpl " ] || problem "Ulvaron/$platform holds '$binaries', expected just Ulvaron.xpl"
  binary="$folder/$platform/Ulvaron.xpl"
  [ -f "$binary" ] || continue
  case "$platform" in
    lin_x64)
      need_tool objdump Linux
      [[ $(objdump -f "$binary") == *'file format elf64-x86-64'* ]] || problem "$platform/Ulvaron.xpl is no x86-64 ELF file"
      sections=$(objdump -h "$binary" 2>&1 || true)
      ;;
    win_x64)
      need_tool x86_64-w64-mingw32-objdump Windows
      [[ $(x86_64-w64-mingw32-objdump -f "$binary") == *'file format pei-x86-64'* ]] ||
        problem "$platform/Ulvaron.xpl is no x86-64 Windows DLL"
      sections=$(x86_64-w64-mingw32-objdump -h "$binary" 2>&1 || true)
      ;;
    mac_x64)
      archs=$("$(llvm_tool llvm-lipo)" -archs "$binary" 2>/dev/null | tr ' ' '\n' | grep . | sort | xargs || true)
      [ "$archs" = "arm64 x86_64" ] || problem "$platform/Ulvaron.xpl has the slices '$archs', expected arm64 and x86_64"
      sections=$("$(llvm_tool llvm-objdump)" --macho --section-headers --arch=all "$binary" 2>&1 || true)
      # Unstripped, a linked Mach-O file names its objects for the debugger (stab entries).
      [[ $("$(llvm_tool llvm-nm)" -a --arch=all "$binary" 2>&1 || true) == *' - '* ]] &&
        problem "$platform/Ulvaron.xpl is not stripped: it has debugger symbols"
      ;;
    *)
      problem "unknown platform folder $platform"
      continue
      ;;
  esac
  grep -Eq '[._]_?debug_|__DWARF' <<<"$sections" && problem "$platform/Ulvaron.xpl is not stripped: it has debug sections"
done

if [ ${#problems[@]} -gt 0 ]; then
  printf 'tools/package.sh: %s\n' "${problems[@]}" >&2
  rm -f "$zip"
  exit 1
fi
echo "$zip: Ulvaron/ with ${platforms[*]}, resources/, cfg/, README.md, pictures/"
