#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless: the demo scene with its commands.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec build/release/app/fernhollow run --headless --scene Demo --commands content/demo/Demo.commands "$@"
