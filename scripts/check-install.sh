#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and takes an offscreen screenshot with the installed
# program where neither the build folder nor the source tree can be seen: it has to find its
# data on its own. Both stay in place for whatever else runs in them meanwhile (make -j): they
# are hidden only from the program, in a private mount namespace.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }
source "$src/scripts/menu-screenshot.sh"
case "$work/" in "$src/"* | "$build/"*) fail "the scratch folder $work lies in the folders to hide" ;; esac

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --strip >"$work/install.log"
root="$work/root"
for f in usr/games/tessaro usr/share/tessaro/assets/UI/UI.png usr/share/tessaro/resources/ConfigData \
         usr/share/applications/tessaro.desktop usr/share/icons/hicolor/scalable/apps/tessaro.svg \
         usr/share/doc/tessaro/README.md; do
  [ -e "$root/$f" ] || fail "not installed: /$f"
done
[ -e "$root/usr/share/tessaro/assets/.artgen-stamp" ] && fail "the build's stamp file was installed"
[ -e "$root/usr/games/tessaro.paths" ] && fail "the build's paths file was installed"
grep -q "$build" "$root/usr/games/tessaro" && fail "the installed program names the build folder $build"

hidden=(unshare --mount)
[ "$(id -u)" -eq 0 ] || hidden+=(--map-root-user)
"${hidden[@]}" true 2>/dev/null ||
  fail "needs a private mount namespace to hide the build (unshare, as root or with user namespaces)"
# The build folder first: it may lie inside the source tree.
hide='for d in "$HIDE_BUILD" "$HIDE_SRC"; do mount -t tmpfs -o size=1m tessaro-hidden "$d" || exit 1; done
  if [ -e "$HIDE_BUILD/CMakeCache.txt" ] || [ -e "$HIDE_SRC/resources" ]; then
    echo "the build or the source tree can still be seen" >&2; exit 1
  fi
  exec "$@"'
size=$(HIDE_BUILD=$build HIDE_SRC=$src menu_screenshot "$work" "${hidden[@]}" bash -c "$hide" hidden "$root/usr/games/tessaro") ||
  fail "the installed program does not show its menu without its build folder and source tree"
echo "check-install: the installed program runs without its build folder and source tree ($size-byte screenshot)"
