#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset: clang, libFuzzer, ASan + UBSan), makes their seed
# corpora from content/ and runs the four side by side for SECONDS each (default 60).
# A finding stops the run with exit code 1; its input is in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" -- --no-print-directory >/dev/null || {
  cmake --build --preset fuzz -j 1 2>&1 | tail -n 60
  exit 1
}

out=build/fuzz
corpus=$out/corpus
rm -rf "$out/findings"
mkdir -p "$corpus"/{content,catalogue,store,console} "$out/findings"

# Seeds, all from content/: the scenes and templates, the gun catalogue, the store the
# autoplay bot leaves after a hunt on them, and console lines naming their script types.
cp content/scenes/*.json content/templates/*.json "$corpus/content/"
cp content/guns.txt "$corpus/catalogue/"
game=build/debug/app/fernhollow
[ -x "$game" ] || bash scripts/build.sh debug
scratch=$(mktemp -d)
"$game" play --headless --autoplay --hunts 1 --seed 1 --prefs "$scratch/prefs.sqlite3" >/dev/null 2>&1
cp "$scratch/prefs.sqlite3" "$corpus/store/autoplay.sqlite3"
rm -rf "$scratch"
grep -rhoE '"type": "[A-Za-z]+"' content/scenes content/templates | sort -u | cut -d'"' -f4 |
  while read -r type; do
    printf 'get #%s.enabled\nset #%s.enabled false\ncall #%s Start\n' "$type" "$type" "$type" > "$corpus/console/$type.txt"
  done
printf 'raycast 0 1 0 1 0 0 2147483647 0x100\nlook 90 -10\ntouch 640 360 begin 1\necho "a b" c\npref set-float Volume 0.5\n' \
  > "$corpus/console/misc.txt"

status=0
pids=()
for t in content catalogue store console; do
  "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$corpus/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done
i=0
for t in content catalogue store console; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t: $runs runs in ${seconds}s, no findings"
  else
    echo "fuzz: $t: FOUND something (input in $out/findings):"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/$t.log" | head -n 20
    status=1
  fi
  i=$((i + 1))
done
exit $status
