#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 30), all at once, from a seed corpus made
# of our fixtures and small slices of the real files in ../shared/data (never copied into the
# repository: the corpus lives in the build tree). Builds the "fuzz" preset first unless
# ULVARON_FUZZ_NO_BUILD is set. Fails when a target finds a crash; its input is left in
# build-fuzz/fuzz/findings/ (or $ULVARON_FUZZ_OUT/findings/). Each log: build-fuzz/fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
root=$PWD
data=$root/../shared/data
bin=$root/build-fuzz/fuzz
out=${ULVARON_FUZZ_OUT:-$bin}
[ -n "${ULVARON_FUZZ_NO_BUILD:-}" ] || tools/build.sh fuzz

seed() {  # seed TARGET FILE...: copies files (that exist) into the target's corpus
  local dir=$out/corpus/$1; shift
  mkdir -p "$dir"
  local f
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "$f" | md5sum | cut -c1-16)"; done
  return 0
}
slice() {  # slice TARGET NAME: stdin's first 16 kB, cut at a line end, as one seed
  mkdir -p "$out/corpus/$1"
  head -c 16384 | sed '$d' > "$out/corpus/$1/$2" || true
}

rm -rf "$out/corpus" "$out/findings"
mkdir -p "$out/findings"
mapfile -t apts < <(find tests/fixtures -name apt.dat)
seed apt_dat "${apts[@]}"
mapfile -t inis < <(find tests/fixtures -name scenery_packs.ini)
seed scenery_packs "${inis[@]}"
for t in stand_cfg pilot_eye exception_list; do seed "$t" fuzz/seeds/"$t"/*; done
if [ -d "$data" ]; then
  for pack in "$data"/packs/*/; do
    slice apt_dat "$(basename "$pack")" < "$pack/Earth nav data/apt.dat"
  done
  if [ -f "$data/global/apt.dat.gz" ]; then
    zcat "$data/global/apt.dat.gz" | head -n 300 > "$out/corpus/apt_dat/global-head" || true
    # The lines around the first few ramp starts of the global file.
    zcat "$data/global/apt.dat.gz" | grep -m 3 -n -B 40 -A 5 '^1300 ' | sed 's/^[0-9]*[-:]//' \
      > "$out/corpus/apt_dat/global-ramps" || true
  fi
  seed scenery_packs "$data"/scenery_packs/*.ini
else
  echo "no $data: the seed corpus has our fixtures only"
fi

# Every target that fuzz/CMakeLists.txt builds.
targets=()
for f in "$bin"/*_fuzz; do t=$(basename "$f"); targets+=("${t%_fuzz}"); done
pids=()
for t in "${targets[@]}"; do
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  mkdir -p "$out/findings/$t"
  (cd "$out/findings/$t" &&
     exec "$bin/${t}_fuzz" "$out/corpus/$t" "${dict[@]}" -max_total_time="$seconds" \
       -max_len=1048576 -rss_limit_mb=4096 -print_final_stats=1 >"$out/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$out/$t.log" | tail -n 1)"
  else
    status=1
    echo "$t: FAILED, see $out/$t.log and $out/findings/$t/"
    grep -E 'ERROR|runtime error|SUMMARY' "$out/$t.log" | head -n 5 || true
  fi
done
exit $status
