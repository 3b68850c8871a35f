#!/usr/bin/env bash
# Installs the image transfer tool into a temporary package root and checks
# its desktop entry: valid for desktop-file-validate, an icon installed in
# the hicolor theme under the name it gives, the picture types, and the
# file argument on its command.
#   desktop_entry_test.sh <build folder of imagetool>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

cmake -DCMAKE_INSTALL_PREFIX="$root" -P "$build/cmake_install.cmake" >/dev/null
entry="$root/share/applications/luma-k90-imagetransfertool.desktop"
fail() { echo "$*"; cat "$entry"; exit 1; }

report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -n "$icon" ] || fail "no Icon="
found="$(find "$root/share/icons/hicolor" -path "*/apps/$icon.*" -size +0 | head -n 1)"
[ -n "$found" ] || fail "icon $icon not installed in the hicolor theme"
grep -q '<svg' "$found" || [ "${found##*.}" = png ] || fail "$found is no picture"

for type in image/jpeg image/png image/gif image/bmp; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "MimeType= lacks $type"
done
grep -q '^Exec=".*" %f$' "$entry" || fail "Exec= does not end in %f"
[ "$(sed -n 's/^Categories=//p' "$entry")" = "Graphics;" ] || fail "Categories= is not one main category"
echo "desktop entry ok, icon $found"
