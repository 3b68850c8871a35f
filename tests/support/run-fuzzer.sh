#!/bin/sh
# Runs a libFuzzer target: run-fuzzer.sh <target> <corpus folder> <seconds>
# <inputs folder> (LUMA_FUZZ_SECONDS overrides <seconds>). First every kept input is replayed (a fault found once
# must stay fixed), then the target fuzzes for <seconds>, adding what it
# finds to the corpus folder. A run over 512 MB or an input taking over 10 s
# is a finding.
set -eu
target=$1 corpus=$2 seconds=${LUMA_FUZZ_SECONDS:-$3} inputs=$4
mkdir -p "$corpus"
limits="-rss_limit_mb=512 -timeout=10"
if [ -d "$inputs" ] && [ -n "$(ls -A "$inputs")" ]; then
  # shellcheck disable=SC2086
  "$target" $limits -runs=0 "$inputs"
fi
# shellcheck disable=SC2086
exec "$target" $limits -max_total_time="$seconds" -print_final_stats=1 "$corpus" \
  $( [ -d "$inputs" ] && echo "$inputs" )
