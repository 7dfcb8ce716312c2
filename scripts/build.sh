#!/usr/bin/env bash
# Sets up, configures and builds one preset (debug, release or asan). The build's
# output stays quiet except for the compiler's warnings, which are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
log="build/$preset/build.log"
mkdir -p "build/$preset"
if ! cmake --build --preset "$preset" -j "$(nproc)" -- --no-print-directory >"$log" 2>&1; then
  # Show the failure without the noise of a whole build.
  cmake --build --preset "$preset" -j 1 2>&1 | tail -n 60
  exit 1
fi
# Each warning with the lines the compiler gives under it.
grep -A4 -E '(: warning: |^CMake Warning)' "$log" | grep -v -E '^\[ *[0-9]+%\]' || true
