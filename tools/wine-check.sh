#!/usr/bin/env bash
# tools/wine-check.sh BUILD_DIR: runs the Windows cross build's ulvaron-sim.exe, with its
# XPLM_64.dll, XPWidgets_64.dll and the plugin, under Wine, as a Windows user named Jörg whose
# simulator root is "Jörg/日本 X-Plane 12/": the plugin starts and docks with a change of the
# stand's DGS, sends the jetway command and writes its user stand file inside its root; the
# harness's other commands work as on Linux. Two roots of older files: a scenery_packs.ini
# that names the pack "Café" in the 8-bit code page, whose airport is read, and an airport
# whose icao_code is cut in the middle of a UTF-8 character, which docks and writes its stand
# file inside the root; with a double-byte code page, where neither name reads, the plugin
# says so and carries on. No file or folder appears anywhere else, in the Wine prefix's drive
# or beside the roots. A throwaway prefix under BUILD_DIR/wine-test/.
set -euo pipefail
build=$(cd "$1" && pwd)
fixture=$(cd "$(dirname "$0")/../tests/fixtures/demo" && pwd)
sim=$build/tools/ulvaron-sim/ulvaron-sim.exe
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -x "$wine" ] || { echo "wine-check: no wine64 (tools/install-deps.sh windows-cross installs it)"; exit 1; }

work=$build/wine-test
rm -rf "$work"
home="$work/Jörg"
root="$home/日本 X-Plane 12"
out="$work/out"  # pictures the commands are asked to draw
mkdir -p "$home/AppData/Local/Temp" "$out" "$work/cwd"
cp -r "$fixture" "$root"
mkdir -p "$root/Output/Ulvaron"
printf 'M, 12.5, A1\n' >"$root/Output/Ulvaron/XUDF.cfg"

# The pack "Café" as an older simulator or editor names it, in the 8-bit code page (é is E9).
cafe_root="$home/Café X-Plane 12"
cp -r "$fixture" "$cafe_root"
mkdir -p "$cafe_root/Custom Scenery/Café/Earth nav data"
printf 'I\n1100 Version\n\n1 0 0 0 XCAF Cafe Field\n54 11810 TWR\n%s\n%s\n99\n' \
  '1300 47.5 8.6 90.0 gate jets C1' '1300 47.5 8.601 90.0 gate jets C2' \
  >"$cafe_root/Custom Scenery/Café/Earth nav data/apt.dat"
ini="$cafe_root/Custom Scenery/scenery_packs.ini"
{ head -n 4 "$ini"; printf 'SCENERY_PACK Custom Scenery/Caf\xe9/\n'; tail -n +5 "$ini"; } >"$ini.new"
mv "$ini.new" "$ini"
# The demo field's icao_code XUDÜ cut to four bytes: XUD and the first byte of Ü.
cut_root="$home/Cut X-Plane 12"
cp -r "$fixture" "$cut_root"
sed -i 's/^1302 icao_code XUDF$/1302 icao_code XUD\xc3\x9c/' \
  "$cut_root/Custom Scenery/Ulvaron Demo Field/Earth nav data/apt.dat"

# A Chinese locale, for Wine to run with the double-byte code page 936 and Unix names still
# read as UTF-8: made here, as few machines have it installed.
locales="$work/locale"
mkdir -p "$locales"
localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" >/dev/null 2>&1 || true
[ -d "$locales/zh_CN.UTF-8" ] ||
  { echo "wine-check: can't make the zh_CN.UTF-8 locale (tools/install-deps.sh windows-cross installs locales)"; exit 1; }

# Quiet, headless, no Mono or Gecko installer, Unix names read as UTF-8.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
"$wine" wineboot --init >/dev/null 2>&1 || true
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
# The user's temporary folder, where ulvaron-sim lays its scratch root, is in Jörg's profile.
for var in TEMP TMP; do
  "$wine" reg add 'HKCU\Environment' /v "$var" /d "$(windows_path "$home/AppData/Local/Temp")" /f >/dev/null
done
"$wineserver" -w

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# run NAME ARGS...: ulvaron-sim.exe ARGS in an empty working folder, with the variables of
# $run_env; output in $result.
run_env=()
run() {
  local name=$1
  shift
  local status=0
  result=$(cd "$work/cwd" && env "${run_env[@]}" "$wine" "$sim" "$@" 2>&1) || status=$?
  result=${result//$'\r'/}  # a Windows program's text output ends its lines with CR LF
  printf '%s\n' "$result" >"$work/$name.log"
  [ "$status" -eq 0 ] || fail "$name: exit status $status (see $work/$name.log)"
}
expect() {  # expect NAME TEXT: the last output holds TEXT (bytes, UTF-8 or not)
  LC_ALL=C grep -qF -- "$2" <<<"$result" || fail "$1: no '$2' in the output (see $work/$1.log)"
}
# Every entry of the prefix's drive and of the test folder, but the pictures asked for.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | sort)
  (cd "$work" && find . -path ./prefix -prune -o -path ./out -prune -o -name '*.log' -o -print | sort)
  (cd "$build/Ulvaron" && find . | sort)
}
before=$(snapshot)

run start --xp-root "$root" start
expect start "Ulvaron: startup v3.0.0"
expect start "Ulvaron: CollectAirports: # of airports: 3, # of stands: 89"
expect start "\\Jörg\\AppData\\Local\\Temp\\ulvaron-sim-"
expect start "\\日本 X-Plane 12/Global Scenery/Global Airports/Earth nav data/apt.dat'"

run arrive --xp-root "$root" arrive --airport XUDF --stand A1 --cycle-dgs --log
states=$(grep -o '  state [A-Z]*$' <<<"$result" | awk '{print $2}' | tr '\n' ' ' || true)
[ "$states" = "ACTIVE ENGAGED TRACK GOOD PARKED DONE INACTIVE " ] || fail "arrive: states '$states'"
expect arrive "Ulvaron: found in config 'A1', 0, 12.5"
expect arrive "Ulvaron: Stand::SetDgsType: Stand 'A1', type: 0, new_type: 1"
expect arrive "jetway commands: 1"
scratch_root="$(windows_path "$home")\\AppData\\Local\\Temp\\ulvaron-sim-[0-9]*\\日本 X-Plane 12/"
grep -q "^  | Ulvaron: cfg written to '${scratch_root//\\/\\\\}Output/Ulvaron/XUDF.cfg'$" <<<"$result" ||
  fail "arrive: the user stand file is not written inside the root (see $work/arrive.log)"
grep -A3 -q "^user stand file '${scratch_root//\\/\\\\}Output/Ulvaron/XUDF.cfg':$" <<<"$result" ||
  fail "arrive: the harness finds no user stand file in the root"
expect arrive "  V,  12.5, A1"

run airports --xp-root "$root" airports
expect airports "pack    $root/Custom Scenery/Ulvaron Demo Field/"

run stands --xp-root "$root" stands XUDF --tsv
expect stands "$(printf '0\tA1\tM\t12.5\t1\t0\tuser')"
expect stands "$(printf '3\tB1\tM\t25.0\t0\t0\tdefault')"

run sweep --xp-root "$root" sweep --airport XUDF --count 4 --seed 7
expect sweep "parked: 4/4"

run window --xp-root "$root" window --airport XUDF --select B1 --png "$out/窓.png"
expect window "window drawn into $out/窓.png"
[ "$(od -An -tx1 -N8 "$out/窓.png" 2>/dev/null | tr -d ' ')" = 89504e470d0a1a0a ] || fail "window: no PNG at $out/窓.png"

run frames --xp-root "$root" arrive --airport XUDF --stand B2 --frames "$out/フレーム"
[ -s "$out/フレーム/frame-000.png" ] || fail "frames: no $out/フレーム/frame-000.png"

run soak --xp-root "$root" soak --arrivals 20 --seed 3
expect soak "soak: 20 arrivals"

run demo demo
expect demo "jetway commands: 1"

run cafe --xp-root "$cafe_root" start
expect cafe "Ulvaron: CollectAirports: # of airports: 4, # of stands: 91"
expect cafe "/Custom Scenery/Caf"$'\xe9'"/Earth nav data/apt.dat'"
run cafe-stands --xp-root "$cafe_root" stands XCAF --tsv
expect cafe-stands "$(printf '1\tC2\tM\t25.0')"

run cut --xp-root "$cut_root" arrive --airport 'XUD\xC3' --stand A1 --cycle-dgs --log
states=$(grep -o '  state [A-Z]*$' <<<"$result" | awk '{print $2}' | tr '\n' ' ' || true)
[ "$states" = "ACTIVE ENGAGED TRACK GOOD PARKED DONE INACTIVE " ] || fail "cut: states '$states'"
scratch_root="$(windows_path "$home")\\AppData\\Local\\Temp\\ulvaron-sim-[0-9]*\\Cut X-Plane 12/"
LC_ALL=C grep -q "^  | Ulvaron: cfg written to '${scratch_root//\\/\\\\}Output/Ulvaron/XUD"$'\xc3'".cfg'$" <<<"$result" ||
  fail "cut: the user stand file is not written inside the root (see $work/cut.log)"
expect cut "  M,  15.0, A1"

# A double-byte code page (936, with a Chinese locale) reads neither name: the pack is passed
# over and the airport docks without a stand file, each with a line that says why.
run_env=(LOCPATH="$locales" LC_ALL=zh_CN.UTF-8)
run cafe-936 --xp-root "$cafe_root" start
expect cafe-936 "Ulvaron: CollectAirports: # of airports: 3, # of stands: 89"
expect cafe-936 "Ulvaron: Can't read '"
expect cafe-936 "/Custom Scenery/Caf"$'\xe9'"/': the name is neither UTF-8 nor in the system's code page"
run cut-936 --xp-root "$cut_root" arrive --airport 'XUD\xC3' --stand A1 --cycle-dgs --log
expect cut-936 "jetway commands: 1"
expect cut-936 "Ulvaron: airport id 'XUD"$'\xc3'"' can't name a file: no stand configuration is read or written"
run_env=()

after=$(snapshot)
if [ "$before" != "$after" ]; then
  fail "files or folders appeared or went away outside the pictures asked for:"
  diff <(echo "$before") <(echo "$after") || true
fi

[ "$failures" -eq 0 ] || exit 1
echo "wine-check: ulvaron-sim.exe ran start, arrive, airports, stands, sweep, window, frames, soak and demo under Wine in '$root', and the roots of older files '$cafe_root' and '$cut_root'"
