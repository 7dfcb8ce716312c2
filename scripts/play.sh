#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless: the autoplay bot plays from the menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec build/release/app/fernhollow play --headless --autoplay "$@"
