#!/usr/bin/env bash
# Sets up, configures and builds one preset (debug, release or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" -- --no-print-directory >/dev/null || {
  # Show the failure without the noise of a whole build.
  cmake --build --preset "$preset" -j 1 2>&1 | tail -n 60
  exit 1
}
