#!/bin/sh
# Runs a libFuzzer target for a few seconds: run-fuzzer.sh <target> <corpus
# folder> <seconds> [seed folder]. New inputs go to the corpus folder.
set -eu
target=$1 corpus=$2 seconds=$3
shift 3
mkdir -p "$corpus"
exec "$target" -max_total_time="$seconds" "$corpus" "$@"
