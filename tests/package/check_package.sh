#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, unpacks it into a temporary root, checks
# its desktop entry and metainfo, and starts the unpacked program on a virtual X server.
#   check_package.sh BUILD_DIR E2E_TESTS
set -euo pipefail
build=$1
e2e=$2
cd "$build"
rm -f ondes_*.deb
cpack -G DEB >/dev/null
deb=$(ls ondes_*.deb)
echo "built $deb"
lintian --fail-on error --no-tag-display-limit "$deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q fonts-liberation <<<"$depends"
grep -q qt6-translations-l10n <<<"$depends"
# Not even a hint: one main category, so the program shows once in the menu.
hints=$(desktop-file-validate "$root/usr/share/applications/fr.ondes.Ondes.desktop")
[ -z "$hints" ] || { echo "$hints"; exit 1; }
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/fr.ondes.Ondes.metainfo.xml"
"$root/usr/bin/ondes" --version
xvfb-run -a -s "-screen 0 800x600x24 -noreset" env ONDES_BIN="$root/usr/bin/ondes" QT_QPA_PLATFORM=xcb \
    "$e2e" --gtest_filter='Transverse.OpensFullScreen*'
