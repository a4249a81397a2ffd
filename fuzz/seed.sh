#!/usr/bin/env bash
# Seed corpus: tiny files of every layout and marker width.
set -eu
gen=$1; out=$2
mkdir -p "$out"
"$gen" "$out/bin" --records 3 --columns 3
"$gen" "$out/old" --layout old --records 3 --columns 16
"$gen" "$out/old15" --layout old --records 2 --columns 15
for w in 2 4 6 8; do "$gen" "$out/unf$w" --layout unformatted --marker $w --records 3 --columns 2; done
