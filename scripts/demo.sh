#!/usr/bin/env bash
# Installs what is missing, builds, installs the package into a local package
# root and runs it against an emulated controller.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

luma_install_deps
luma_build
luma_install_local

export LUMA_K90_ROOT="$LUMA_LOCAL_ROOT"
bin="$LUMA_LOCAL_ROOT/bin"

echo
echo "== An emulated LUMA-K90 is plugged in; this is what the package sees of it:"
"$bin/luma-k90-emulator" run --controllers 1 -- "$bin/luma-k90-info"

echo
echo "== The agent at work: restore on plug-in, effect changes into the settings file"
bash agent/demo-agent.sh "$LUMA_LOCAL_ROOT"
