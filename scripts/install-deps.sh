#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, test and play, and the Debian
# source packages the web build compiles itself. As root it installs whatever is missing;
# otherwise it says what to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  rapidjson-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcairo2-dev libfontconfig-dev libvorbis-dev libogg-dev libjpeg-dev
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth xdotool openbox
  default-jdk-headless
  emscripten libstb-dev dpkg-dev debian-keyring chromium pngquant
  lintian appstream desktop-file-utils man-db
  slurm-wlm munge
)
# npm for the browser tests' driver, unless a node with npm is there already.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

# Debian ships pugixml and Google Benchmark only as native libraries, so the web build compiles
# their sources: the source package of each installed -dev package, at the same version, here.
WEB_SOURCES=${TESSARO_WEB_DEPS_DIR:-/usr/local/src/tessaro-web-deps}
WEB_SOURCE_PACKAGES=(libpugixml-dev:pugixml libbenchmark-dev:benchmark)

is_root() { [ "$(id -u)" -eq 0 ]; }

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! is_root; then
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

installed_version() { dpkg-query -W -f='${Version}' "$1"; }
# A binary rebuilt on its own (1.13-0.2+b1) still comes from the source's version.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

unpacked_version() {
  [ -f "$1/debian/changelog" ] && dpkg-parsechangelog -l "$1/debian/changelog" -S Version 2>/dev/null
}

# The machine's own sources entry (file:index, as apt names it) whose Packages index serves
# BINARY at VERSION.
entry_serving() {
  local binary=$1 version=$2 site dist component
  read -r site dist component < <(apt-cache policy "$binary" | awk -v v="$version" '
    $1 == "***" { $1 = "" } { sub(/^ +/, "") }
    $1 == v { mine = 1; next }
    mine && $3 ~ /\// { split($3, d, "/"); print $2, d[1], d[2]; exit }
    mine && NF == 2 { exit }')
  [ -n "${site:-}" ] || return 1
  apt-get indextargets --format '$(SOURCESENTRY)' "Identifier: Packages" "Site: $site" \
    "Release: $dist" "Component: $component" | head -n 1
}

# That entry with its type changed to deb-src: a deb822 stanza of a .sources file, or a line of
# a .list file.
deb_src_of() {
  local file=${1%:*} index=${1##*:}
  case "$file" in
    *.sources) awk -v RS= -v n="$index" 'NR == n { sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file" ;;
    *) sed -n "${index}s/^[[:space:]]*deb[[:space:]]/deb-src /p" "$file" ;;
  esac
}

# apt options for a configuration of our own in DIR, holding only the deb-src entry for
# BINARY's source; the machine's sources, lists and caches stay untouched.
private_apt() {
  local dir=$1 binary=$2 version=$3 entry suffix
  entry=$(entry_serving "$binary" "$version") || { echo "no source of $binary $version is configured" >&2; return 1; }
  suffix=list
  case "${entry%:*}" in *.sources) suffix=sources ;; esac
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache"
  deb_src_of "$entry" > "$dir/sources.list.d/deb-src.$suffix"
  echo "-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$dir/sources.list.d" \
    "-o Dir::State::Lists=$dir/lists -o Dir::Cache=$dir/cache"
}

# Downloads the source of BINARY at VERSION (apt checks each file against the archive's signed
# index) and unpacks it with dpkg-source, which checks them against the .dsc and the .dsc's
# signature.
fetch_source() {
  local binary=$1 source=$2 version=$3 work=$4 options apt=()
  mkdir -p "$work/fetch"
  if id _apt >/dev/null 2>&1; then chown _apt "$work/fetch"; fi
  if ! apt-get source --print-uris -qq "$source=$version" >/dev/null 2>&1; then
    options=$(private_apt "$work/apt" "$binary" "$(installed_version "$binary")")
    read -r -a apt <<< "$options"
    apt-get "${apt[@]}" update -qq
  fi
  (cd "$work/fetch" && apt-get "${apt[@]}" source --download-only -qq "$source=$version")
  dpkg-source -x "$work/fetch/${source}_${version#*:}.dsc" "$work/$source" >/dev/null
}

unpack_web_sources() {
  local pair binary source version work
  for pair in "${WEB_SOURCE_PACKAGES[@]}"; do
    binary=${pair%%:*}
    source=${pair#*:}
    version=$(source_version "$binary")
    [ "$(unpacked_version "$WEB_SOURCES/$source")" = "$version" ] && continue
    if ! is_root; then
      echo "The web build needs the sources of $source $version in $WEB_SOURCES. Unpack them with:"
      echo "  sudo bash scripts/install-deps.sh"
      exit 1
    fi
    echo "Unpacking the source package $source $version into $WEB_SOURCES/$source"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    chmod 755 "$work"
    fetch_source "$binary" "$source" "$version" "$work"
    mkdir -p "$WEB_SOURCES"
    rm -rf "${WEB_SOURCES:?}/$source"
    mv "$work/$source" "$WEB_SOURCES/$source"
    chmod -R a+rX "$WEB_SOURCES/$source"
    rm -rf "$work"
    trap - EXIT
  done
}

install_packages
unpack_web_sources
