#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, the prefix moved elsewhere, the source and build
# folders hidden: the installed game finds its content beside itself and plays a hunt.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/fh-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"  # nothing may point back at where it was installed
game=$work/prefix/bin/fernhollow
[ -x "$game" ] || fail "no executable at bin/fernhollow"
diff -r "$source/content" "$work/prefix/share/fernhollow/content" >/dev/null ||
  fail "share/fernhollow/content is not a copy of the whole content folder"

# Runs a command with the source and build folders covered by empty ones, in a mount
# namespace of its own; where the system allows none, beside them (the game takes the
# source tree's content only for a program inside its build folder).
hide=()
if unshare --mount true 2>/dev/null; then
  hide=(unshare --mount)
elif unshare --mount --map-root-user true 2>/dev/null; then
  hide=(unshare --mount --map-root-user)
else
  echo "note: no mount namespace here; the source and build folders stay visible"
fi
hidden() {
  if [ ${#hide[@]} -eq 0 ]; then (cd "$work" && "$@"); return; fi
  "${hide[@]}" bash -c '
    set -e
    build=$1 source=$2 work=$3; shift 3
    mount -t tmpfs fh-hidden "$build"
    [ -d "$source" ] && mount -t tmpfs fh-hidden "$source"
    [ -z "$(ls -A "$build")" ] || { echo "the build folder is still visible" >&2; exit 99; }
    cd "$work" && exec "$@"' hide "$build" "$source" "$work" "$@"
}
unset FERNHOLLOW_CONTENT

out=$(hidden "$game" --version) || fail "--version exited with $?"
[ "$out" = "fernhollow $version" ] || fail "--version printed '$out'"

hidden "$game" play --headless --autoplay --hunts 1 --prefs "$work/prefs.sqlite3" >"$work/transcript.txt" 2>"$work/log.txt" ||
  { cat "$work/log.txt" >&2; fail "autoplay of the installed game exited with $?"; }
grep -q "^played 1 hunt" "$work/transcript.txt" || { cat "$work/transcript.txt" >&2; fail "no hunt in the transcript"; }

# Moved away, the content is found by FERNHOLLOW_CONTENT, and without it the error names the places tried.
mv "$work/prefix/share/fernhollow/content" "$work/content"
FERNHOLLOW_CONTENT=$work/content hidden "$game" run --headless --scene Menu --frames 2 --prefs "$work/prefs.sqlite3" \
  >/dev/null 2>&1 || fail "FERNHOLLOW_CONTENT was not followed"
if hidden "$game" run --headless --scene Menu --frames 2 --prefs "$work/prefs.sqlite3" >/dev/null 2>"$work/error.txt"; then
  fail "the game ran without content"
fi
for place in "--content: not given" "FERNHOLLOW_CONTENT: not set" "$work/prefix/share/fernhollow/content (beside the executable)"; do
  grep -qF -- "$place" "$work/error.txt" || { cat "$work/error.txt" >&2; fail "the error does not name: $place"; }
done
echo "installed game played: $(tail -n 1 "$work/transcript.txt")"
