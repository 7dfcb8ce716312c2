#!/usr/bin/env bash
# Configuring where SDL2 is installed but the window client cannot be built stops with a
# message naming what is missing; FH_WINDOW=OFF configures the game without its window.
# Usage: configure_test.sh SOURCE_DIR WINDOW_BUILT(0|1)
set -euo pipefail
source=$1 window=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/fh-configure-XXXXXX)
trap 'rm -rf "$work"' EXIT
configure() {  # NAME ARGS...: configures into its own folder, output in NAME.txt
  local name=$1; shift
  cmake -S "$source" -B "$work/$name" -DFH_BENCH=OFF "$@" >"$work/$name.txt" 2>&1
}

# Asked for, the game configures without its window.
configure off -DFH_WINDOW=OFF -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON || { cat "$work/off.txt" >&2; fail "FH_WINDOW=OFF failed"; }
grep -q "Window client: not built" "$work/off.txt" || { cat "$work/off.txt" >&2; fail "FH_WINDOW=OFF still builds the window"; }
if [ "$window" != 1 ]; then
  echo "note: this build has no window client (no SDL2?), so the failures are not tried"
  exit 0
fi

# No OpenGL, as on a machine without libgl-dev.
if configure no-gl -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON; then fail "configured without OpenGL"; fi
grep -q "The window client cannot be built" "$work/no-gl.txt" || { cat "$work/no-gl.txt" >&2; fail "no message"; }
grep -q "OpenGL (libgl-dev)" "$work/no-gl.txt" || { cat "$work/no-gl.txt" >&2; fail "OpenGL is not named"; }

# An ImGui library without its back ends, and no folder of their sources given.
if configure no-backends -DFH_IMGUI_LIBRARY_HAS_BACKENDS=OFF -DFH_IMGUI_BACKEND_SOURCE_DIR="$work/nowhere"; then
  fail "configured without the ImGui back ends"
fi
grep -q "imgui_impl_sdl.cpp" "$work/no-backends.txt" || { cat "$work/no-backends.txt" >&2; fail "the back ends are not named"; }
