#!/usr/bin/env bash
# Frames per second of each hunt's heaviest stage (stage 8) in the window at 1280×720
# under Xvfb with Mesa's software GL: at one rasteriser thread (LP_NUM_THREADS=1, our
# stand-in for a phone's GPU budget) and at all threads. Two runs a case, 600 frames
# apart, so start-up and loading cancel out. Wall-clock fps suffers on a busy machine,
# so the fps the game's own processor time allows (user + system of the client, the
# display server's share left out) is printed beside it.
#   bash bench/hunt_view_fps.sh [build/release/app/fernhollow]
set -euo pipefail
exe=${1:-build/release/app/fernhollow}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() {  # scene frames threads -> "wall-seconds cpu-seconds"
    local scene=$1 frames=$2 threads=$3
    printf 'pref set-int MountainEnvLevel 8\npref set-int ForestEnvLevel 8\npref set-int IslandEnvLevel 8\nload %s\nstep 3\nclick /Hunt/UI/ObjectivePanel/Start\nset GameManager::Timer 600\nstep %s\nquit\n' \
        "$scene" "$frames" > "$dir/cmds"
    local start end
    rm -f "$dir"/prefs.db*
    start=$(date +%s.%N)
    if ! env ${threads:+LP_NUM_THREADS=$threads} xvfb-run -a -s '-screen 0 1280x720x24' \
        /usr/bin/time -f '%U %S' -o "$dir/time" "$exe" window --scene "$scene" \
        --width 1280 --height 720 --prefs "$dir/prefs.db" --commands "$dir/cmds" > "$dir/log" 2>&1; then
        echo "hunt_view_fps: the $scene window did not run:" >&2
        tail -5 "$dir/log" >&2
        return 1
    fi
    end=$(date +%s.%N)
    read -r user sys < "$dir/time"
    echo "$(echo "$end - $start" | bc -l) $(echo "$user + $sys" | bc -l)"
}
for scene in Mountain Jungle Island; do
    for threads in 1 ""; do
        short=$(run "$scene" 60 "$threads") && long=$(run "$scene" 660 "$threads") || exit 1
        read -r short_wall short_cpu <<< "$short"
        read -r long_wall long_cpu <<< "$long"
        fps=$(echo "600 / ($long_wall - $short_wall)" | bc -l)
        cpu_fps=$(echo "600 / ($long_cpu - $short_cpu)" | bc -l)
        printf '%-9s threads=%-3s %6.1f fps  (%6.1f by processor time)\n' "$scene" "${threads:-all}" "$fps" "$cpu_fps"
    done
done
