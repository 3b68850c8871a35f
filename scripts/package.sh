#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests) for the
# package root /opt/luma-k90 and makes the Debian package with cpack.
# The programs come from the build folder that the demo and the tests share,
# so whatever they compiled already is reused; LUMA_PACKAGE_BUILD_DIR names
# a folder of its own instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
LUMA_BUILD_DIR="${LUMA_PACKAGE_BUILD_DIR:-$LUMA_BUILD_DIR}"

luma_install_deps
LUMA_BUILD_TARGET=luma_programs luma_build
log="$LUMA_BUILD_DIR/cpack.log"
if ! cpack -G DEB -B "$LUMA_BUILD_DIR/package" --config "$LUMA_BUILD_DIR/CPackConfig.cmake" \
    > "$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
deb="$(ls "$LUMA_BUILD_DIR"/package/luma-k90_*.deb)"
echo "Debian package: $deb"
echo "Install it with: sudo apt-get install $deb"
