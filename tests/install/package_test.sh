#!/usr/bin/env bash
# cpack makes fernhollow_<version>_amd64.deb with the game, the whole content folder and the
# libraries it needs declared; unpacked anywhere, the game runs from it.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION WINDOW_BUILT(0|1)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/fh-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.txt" 2>&1 || { cat "$work/cpack.txt" >&2; fail "cpack failed"; }
deb=$work/fernhollow_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work")"

[ "$(dpkg-deb -f "$deb" Package)" = fernhollow ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
needed=(libc6 libstdc++6 libsqlite3-0 libbullet librecast)
[ "$window" = 1 ] && needed+=(libsdl2-2.0-0 libgl1 fonts-dejavu-core)
for lib in "${needed[@]}"; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends does not name $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/fernhollow" ] || fail "no usr/bin/fernhollow"
diff -r "$source/content" "$work/root/usr/share/fernhollow/content" >/dev/null ||
  fail "usr/share/fernhollow/content is not a copy of the whole content folder"
(cd "$work" && env -u FERNHOLLOW_CONTENT "$work/root/usr/bin/fernhollow" run --headless --scene Menu --frames 2 \
  --prefs "$work/prefs.sqlite3" >"$work/run.txt" 2>&1) || { cat "$work/run.txt" >&2; fail "the unpacked game did not run"; }
echo "$(basename "$deb"): Depends: $depends"
