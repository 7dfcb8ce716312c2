#!/usr/bin/env bash
# Frames per second of each hunt's heaviest stage (stage 8) in the window at 1280×720
# under Xvfb with Mesa's software GL: at one rasteriser thread (LP_NUM_THREADS=1, our
# stand-in for a phone's GPU budget) and at all threads. Two runs a case, 600 frames
# apart, so start-up and loading cancel out.
#   bash bench/hunt_view_fps.sh [build/release/app/fernhollow]
set -euo pipefail
exe=${1:-build/release/app/fernhollow}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() {  # scene frames threads -> seconds
    local scene=$1 frames=$2 threads=$3
    printf 'pref set-int MountainEnvLevel 8\npref set-int ForestEnvLevel 8\npref set-int IslandEnvLevel 8\nload %s\nstep 3\nclick /Hunt/UI/ObjectivePanel/Start\nstep %s\nquit\n' \
        "$scene" "$frames" > "$dir/cmds"
    local start end
    start=$(date +%s.%N)
    env ${threads:+LP_NUM_THREADS=$threads} xvfb-run -a -s '-screen 0 1280x720x24' "$exe" window --scene "$scene" \
        --width 1280 --height 720 --prefs "$dir/prefs.db" --commands "$dir/cmds" > /dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
for scene in Mountain Jungle Island; do
    for threads in 1 ""; do
        short=$(run "$scene" 60 "$threads")
        long=$(run "$scene" 660 "$threads")
        fps=$(echo "600 / ($long - $short)" | bc -l)
        printf '%-9s threads=%-3s %6.1f fps\n' "$scene" "${threads:-all}" "$fps"
    done
done
