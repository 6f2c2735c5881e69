#!/usr/bin/env bash
# Unpacks the Debian source packages the web build compiles itself (Debian ships them only as
# native binaries), pinned to the versions the web build was tested with, into DEST.
# Adds a deb-src entry for the same mirror as the binary one when there is none (as root).
set -euo pipefail
DEST=${1:?usage: web-sources.sh DEST}
PINNED=(pugixml=1.13-0.2 benchmark=1.7.1-1)
SRC_LIST=/etc/apt/sources.list.d/tessaro-deb-src.sources

have_sources() { apt-get source --print-uris "${PINNED[0]}" >/dev/null 2>&1; }

add_deb_src() {
  [ "$(id -u)" -eq 0 ] || { echo "web-sources: need a deb-src entry (run as root once)"; exit 1; }
  local uri suites
  uri=$(grep -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources | awk '{print $2}')
  suites=$(grep -m1 '^Suites:' /etc/apt/sources.list.d/debian.sources | cut -d' ' -f2-)
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${uri:-http://deb.debian.org/debian}" "${suites:-bookworm}" > "$SRC_LIST"
  apt-get update -qq
}

mkdir -p "$DEST"
cd "$DEST"
for pkg in "${PINNED[@]}"; do
  name=${pkg%%=*}
  version=${pkg#*=}
  upstream=${version%-*}
  if [ -d "$name-$upstream" ]; then continue; fi
  have_sources || add_deb_src
  apt-get source -qq --download-only "$pkg"
  dpkg-source -x --no-check "${name}_${version}.dsc" "$name-$upstream" >/dev/null
done
