#!/usr/bin/env bash
# Configures a tiny outer CMake project that takes this one as a subdirectory, builds the game
# and its art pack there and takes a screenshot with it: every path of ours must follow this
# project's folders, not the outer one's. The outer project keeps our defaults (no -Werror).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-subproject: $*" >&2; exit 1; }
source "$src/scripts/menu-screenshot.sh"

mkdir -p "$work/outer"
cat >"$work/outer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(Outer LANGUAGES CXX C)
add_subdirectory("$src" tessaro)
CMAKE
cmake -S "$work/outer" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTESSARO_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { tail -n 30 "$work/configure.log"; fail "the outer project does not configure"; }
cmake --build "$work/build" --target tessaro assets -j "${JOBS:-4}" >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "the game does not build inside the outer project"; }
program="$work/build/tessaro/tessaro"
[ -x "$program" ] || fail "no program in our own build folder $work/build/tessaro"
paths="$work/build/tessaro/tessaro.paths"
[ -f "$paths" ] || fail "no paths file beside the program in $work/build/tessaro"
grep -qx "assets $work/build/tessaro/assets" "$paths" || fail "the art pack is not in our own build folder: $(cat "$paths")"
grep -qx "resources $src/resources" "$paths" || fail "the documents are not our source folder's: $(cat "$paths")"
[ -f "$work/build/tessaro/assets/UI/UI.png" ] || fail "the art pack was not drawn into $work/build/tessaro/assets"
size=$(menu_screenshot "$work" "$program") || fail "the game built inside the outer project does not show its menu"
echo "check-subproject: the game builds and runs as a subdirectory of another project ($size-byte screenshot)"
