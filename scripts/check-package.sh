#!/usr/bin/env bash
# Looks into the Debian package that `make package` left in a build folder: its control fields
# (the library dependencies found by dpkg-shlibdeps among them), the files it installs, its
# documents (copyright, changelog, manual page, AppStream metadata) and icons; then lintian,
# appstreamcli and desktop-file-validate judge it where they are installed.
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
         ./usr/share/doc/tessaro/README.md ./usr/share/doc/tessaro/copyright ./usr/share/doc/tessaro/changelog.gz \
         ./usr/share/man/man6/tessaro.6.gz; do
  grep -qx "$f" "$work/contents" || fail "the package lacks $f"
done
grep -q '\.artgen-stamp$\|tessaro\.paths$' "$work/contents" && fail "the package holds a file of the build folder's"
dpkg-deb -x "$deb" "$work/root"
grep -q "$build" "$work/root/usr/games/tessaro" && fail "the packaged program names the build folder $build"

# Control fields a Debian archive checks: a maintainer with an address, a description beyond
# its first line.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -Eq '^[^<]+ <[^@ ]+@[^@ >]+\.[^@ >]+>$' <<<"$maintainer" || fail "the maintainer is not \"Name <address>\": $maintainer"
[ "$(dpkg-deb -f "$deb" Description | sed 1d | grep -c '[[:alnum:]]')" -ge 2 ] || fail "the package has no extended description"
version=$(dpkg-deb -f "$deb" Version)

root=$work/root
doc=$root/usr/share/doc/tessaro
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^Copyright: .*Tessaro developers' "$doc/copyright" || fail "the copyright file does not name the Tessaro developers"
# gzip -9n: no file name and no time stamp in the header.
for gz in "$doc/changelog.gz" "$root/usr/share/man/man6/tessaro.6.gz"; do
  gzip -t "$gz" || fail "$gz is not a gzip file"
  [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ')" = 0000000000 ] || fail "$gz keeps a file name or a time stamp (gzip -9n)"
done
top=$(gzip -dc "$doc/changelog.gz" | head -n 1)
[ "$top" = "tessaro ($version) unstable; urgency=medium" ] || fail "the changelog's top entry is not version $version: $top"
gzip -dc "$doc/changelog.gz" | grep -qF -- " -- $maintainer  " || fail "the changelog is not signed by the maintainer $maintainer"

# The manual page lists every option of --help.
gzip -dc "$root/usr/share/man/man6/tessaro.6.gz" >"$work/tessaro.6"
head -n 1 "$work/tessaro.6" | grep -q '^\.TH TESSARO 6 ' || fail "tessaro.6 is not a section 6 manual page"
grep -q '^tessaro \\- ' "$work/tessaro.6" || fail "tessaro.6 has no NAME line"
options=$("$build/tessaro" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u)
[ -n "$options" ] || fail "tessaro --help lists no options"
for o in $options; do
  grep -qF -- "\\fB${o//-/\\-}\\fR" "$work/tessaro.6" || fail "tessaro.6 does not list $o"
done
if command -v man >/dev/null; then
  warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$work/tessaro.6" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || fail "groff warns on tessaro.6: $warnings"
fi

# An icon at each size desktops look up, the size its folder says, and the scalable one.
for n in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${n}x${n}/apps/tessaro.png
  [ -f "$png" ] || fail "no ${n}x${n} icon"
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the ${n}x${n} icon is not a PNG"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $n $n" ] || fail "the ${n}x${n} icon is not $n x $n pixels"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/tessaro.svg" || fail "the scalable icon is not an SVG"

metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
[ -n "$metainfo" ] || fail "the package has no AppStream metadata in /usr/share/metainfo"
grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "$(basename "$metainfo") does not carry its own id"
grep -q '<launchable type="desktop-id">tessaro.desktop</launchable>' "$metainfo" || fail "the metadata does not launch tessaro.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

checked=""
if command -v lintian >/dev/null; then
  # Errors and warnings at lintian's default level fail; notes and pedantic remarks do not.
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian finds fault with $(basename "$deb")"; }
  checked+=" lintian"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli rejects $(basename "$metainfo")"; }
  checked+=" appstreamcli"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tessaro.desktop" >"$work/desktop.log" 2>&1 &&
    ! grep -q . "$work/desktop.log" || { cat "$work/desktop.log" >&2; fail "desktop-file-validate rejects tessaro.desktop"; }
  checked+=" desktop-file-validate"
fi
echo "check-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) holds the game, its data, documents, icons and menu entry; passed:${checked:- (no lintian, appstreamcli or desktop-file-validate installed)}"
