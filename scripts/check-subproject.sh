#!/usr/bin/env bash
# Configures a tiny outer CMake project that takes this one as a subdirectory and builds one
# small target of it: every path of ours must follow this project's folders, not the outer one's.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-subproject: $*" >&2; exit 1; }

mkdir -p "$work/outer"
cat >"$work/outer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(Outer LANGUAGES CXX C)
add_subdirectory("$src" tessaro)
CMAKE
cmake -S "$work/outer" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTESSARO_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { tail -n 30 "$work/configure.log"; fail "the outer project does not configure"; }
cmake --build "$work/build" --target engine_services -j "${JOBS:-4}" >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "a target of ours does not build inside the outer project"; }
paths="$work/build/tessaro/tessaro.paths"
[ -f "$paths" ] || fail "no paths file beside the program in $work/build/tessaro"
grep -qx "assets $work/build/tessaro/assets" "$paths" || fail "the art pack is not in our own build folder: $(cat "$paths")"
grep -qx "resources $src/resources" "$paths" || fail "the documents are not our source folder's: $(cat "$paths")"
echo "check-subproject: builds as a subdirectory of another project"
