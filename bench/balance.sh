#!/usr/bin/env bash
# The balance report's full run: 24 stages × 2 guns × 3 skills × 10 seeds (1440 hunts,
# a process each). Prints the wall time, and the processor time a run costs, which does
# not suffer from a busy machine the way the wall time does.
#   bash bench/balance.sh [build/release/app/fernhollow] [jobs]
set -euo pipefail
exe=${1:-build/release/app/fernhollow}
jobs=${2:-$(nproc)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s.%N)
/usr/bin/time -f '%U %S' -o "$dir/cpu" "$exe" balance --runs 10 --skill novice,average,expert --jobs "$jobs" \
    --out "$dir" 2>/dev/null >/dev/null
end=$(date +%s.%N)
read -r user sys < "$dir/cpu"
awk -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v j="$jobs" 'BEGIN {
    printf "balance: 1440 runs on %d processes at once: %.1f s wall, %.2f s of processor time a run\n", j, e - s, (u + y) / 1440 }'
