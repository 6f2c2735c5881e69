#!/usr/bin/env bash
# Looks into the Debian package that `make package` left in a build folder: its control fields
# (the library dependencies found by dpkg-shlibdeps among them) and the files it installs.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

deb=$(ls -t "$build"/tessaro_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no tessaro_*.deb in $build"
[ "$(dpkg-deb -f "$deb" Package)" = tessaro ] || fail "$deb is not the tessaro package"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "$deb is not for this machine"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2 libpugixml; do
  grep -q "\b$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for f in ./usr/games/tessaro ./usr/share/tessaro/assets/UI/UI.png ./usr/share/tessaro/resources/ConfigData \
         ./usr/share/applications/tessaro.desktop ./usr/share/icons/hicolor/scalable/apps/tessaro.svg \
         ./usr/share/doc/tessaro/README.md; do
  grep -qx "$f" "$work/contents" || fail "the package lacks $f"
done
grep -q '\.artgen-stamp$\|tessaro\.paths$' "$work/contents" && fail "the package holds a file of the build folder's"
dpkg-deb -x "$deb" "$work/root"
grep -q "$build" "$work/root/usr/games/tessaro" && fail "the packaged program names the build folder $build"
echo "check-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) holds the game, its data and its menu entry"
