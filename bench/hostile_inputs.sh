#!/usr/bin/env bash
# Time and peak memory of the CLI on the shapes of make_wide_inputs.py, each
# command a whole fresh process, beside the floor (reading the file with
# wc) and, when given, a peer binary (an older build) in the same run.
#
#   bench/hostile_inputs.sh build/bin/trendix-cli [PEER_CLI] [DIR]
set -eu
cli=$1
peer=${2:-}
dir=${3:-/tmp/trendix-wide}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$dir/keys1m.res" ] || python3 "$here/make_wide_inputs.py" "$dir"

peak() {  # prints "seconds peak_MB" of one run
  /usr/bin/time -f "%e %M" "$@" > /dev/null 2> /tmp/trendix-peak.$$ || true
  tail -1 /tmp/trendix-peak.$$ | awk '{printf "%6.2f s %7.0f MB", $1, $2 / 1024}'
}

row() {
  local what=$1; shift
  printf "%-44s floor %s | this %s" "$what" "$(peak wc -c "$2")" "$(peak "$cli" "$@")"
  if [ -n "$peer" ]; then printf " | peer %s" "$(peak "$peer" "$@")"; fi
  printf "\n"
}

ls -l "$dir"
row "info wide1m.dat (1 000 000 columns)" info "$dir/wide1m.dat"
row "list wide1m.dat" list "$dir/wide1m.dat"
row "info wide4m.dat (4 000 000 columns)" info "$dir/wide4m.dat"
row "list wide4m.dat" list "$dir/wide4m.dat"
row "list keys1m.res (1 000 000 keys)" list "$dir/keys1m.res"
row "compare keys1m.res keys1m.res --no-fft" compare "$dir/keys1m.res" "$dir/keys1m.res" --no-fft
row "eval cols100k.dat, 13 653 references" eval "$dir/cols100k.dat" "$(cat "$dir/expr.txt")"
if command -v hyperfine > /dev/null; then
  hyperfine -N -w 1 -r 5 "$cli eval $dir/cols100k.dat --file $dir/expr.txt" \
    "$cli list $dir/wide1m.dat" ${peer:+"$peer list $dir/wide1m.dat"} 2>&1 | grep -E "Benchmark|Time"
fi
rm -f /tmp/trendix-peak.$$
