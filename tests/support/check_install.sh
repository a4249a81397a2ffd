#!/bin/sh
# Installs the build into a scratch prefix and checks what lands where.
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/trendix bin/trendix-cli share/applications/trendix.desktop \
         share/icons/hicolor/scalable/apps/trendix.svg share/mime/packages/trendix.xml \
         share/doc/Trendix/HelpTrendix.html; do
  [ -e "$prefix/$f" ] || { echo "missing: $f" >&2; exit 1; }
done
"$prefix/bin/trendix-cli" --version >/dev/null
# The desktop entry and the file types are well-formed where the checkers exist.
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/trendix.desktop"; fi
if command -v xmllint >/dev/null; then xmllint --noout "$prefix/share/mime/packages/trendix.xml"; fi
rm -rf "$prefix"
