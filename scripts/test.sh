#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (preset: debug by default, or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
