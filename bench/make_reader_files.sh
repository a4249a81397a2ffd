#!/usr/bin/env bash
# Generates the reader benchmark files into ${TRENDIX_BENCH_DIR:-/tmp/trendix-bench}.
#   wide1g.res      1 GB binary, 1000 columns       (total-mode load)
#   wide1g-unf.res  1 GB unformatted, 4-byte markers
#   wide1g-old.res  1 GB old segmented layout
#   wide2g.res      2 GB binary, 1000 columns       (seek-mode column read)
set -eu
gen=${1:-build/bin/make_selvar}
dir=${TRENDIX_BENCH_DIR:-/tmp/trendix-bench}
mkdir -p "$dir"
rec1g=$(( 1073741824 / (1001 * 8) ))
[ -f "$dir/wide1g.res" ] || "$gen" "$dir/wide1g.res" --columns 1000 --records $rec1g
[ -f "$dir/wide1g-unf.res" ] || "$gen" "$dir/wide1g-unf.res" --layout unformatted --marker 4 --columns 1000 --records $rec1g
[ -f "$dir/wide1g-old.res" ] || "$gen" "$dir/wide1g-old.res" --layout old --columns 1000 --records $rec1g
[ -f "$dir/wide2g.res" ] || "$gen" "$dir/wide2g.res" --columns 1000 --records $(( rec1g * 2 ))
ls -l "$dir"
