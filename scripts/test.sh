#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

luma_install_deps
luma_build
ctest --test-dir "$LUMA_BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
