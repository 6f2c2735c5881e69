#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR, moves the build folder out of the way and takes an
# offscreen screenshot with the installed program: it has to find its data on its own.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
away="$build.away-$$"
restore() {
  if [ -d "$away" ]; then mv "$away" "$build"; fi
  rm -rf "$work"
}
trap restore EXIT
trap 'exit 1' INT TERM
fail() { echo "check-install: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --strip >"$work/install.log"
root="$work/root"
for f in usr/bin/tessaro usr/share/tessaro/assets/UI/UI.png usr/share/tessaro/resources/ConfigData \
         usr/share/applications/tessaro.desktop usr/share/icons/hicolor/scalable/apps/tessaro.svg \
         usr/share/doc/tessaro/README.md; do
  [ -e "$root/$f" ] || fail "not installed: /$f"
done
[ -e "$root/usr/share/tessaro/assets/.artgen-stamp" ] && fail "the build's stamp file was installed"
grep -q "$build" "$root/usr/bin/tessaro" && fail "the installed program names the build folder $build"

mv "$build" "$away"
if ! env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tessaro" --data-dir "$work/data" --screenshot "$work/shot.png" \
       --after 5 --lang en --seed 1 >"$work/run.log" 2>&1; then
  cat "$work/run.log"; fail "the installed program failed"
fi
grep -q "no art pack" "$work/run.log" && { cat "$work/run.log"; fail "the installed program did not find its art pack"; }
size=$(stat -c %s "$work/shot.png")
# The main menu drawn from the art pack; without pictures and texts it is a few flat colours.
[ "$size" -gt 30000 ] || fail "the screenshot ($size bytes) shows next to nothing"
echo "check-install: the installed program runs without its build folder ($size-byte screenshot)"
