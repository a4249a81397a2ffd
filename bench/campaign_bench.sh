#!/usr/bin/env bash
# A campaign of 20 run pairs with --jobs 2 against 20 sequential compare
# calls, whole fresh processes through hyperfine. Each pair is the demo
# transient (48 parameters x 40 000 records, 15 MB a file) against the same
# transient with the scram moved by 1..20 s, so most parameters fail and the
# reports carry a plot for each.
#   bench/campaign_bench.sh [build/bin]   (files in ${TRENDIX_BENCH_DIR:-/tmp/trendix-bench}/campaign)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
dir=${TRENDIX_BENCH_DIR:-/tmp/trendix-bench}/campaign
mkdir -p "$dir"
cd "$dir"
rm -f m.txt
for i in $(seq 1 20); do
  [ -f "ref$i.res" ] || "$bin/make_selvar" "ref$i.res" --demo --records 40000 >/dev/null
  [ -f "run$i.res" ] || "$bin/make_selvar" "run$i.res" --demo --records 40000 --scram $((20 + i)) >/dev/null
  echo "ref$i.res run$i.res" >>m.txt
done
cli="$bin/trendix-cli"
# compare and campaign exit 1 when parameters fail: -i keeps hyperfine going.
hyperfine --runs 5 --warmup 1 -i --export-markdown campaign.md \
  -n "floor: 20 x info (start + header)" "for i in \$(seq 1 20); do $cli info ref\$i.res >/dev/null; done" \
  -n "20 x compare --json (sequential)" "for i in \$(seq 1 20); do $cli compare ref\$i.res run\$i.res --json >/dev/null; done" \
  -n "campaign --jobs 1 --json" "$cli campaign m.txt --jobs 1 --json c1.json" \
  -n "campaign --jobs 2 --json" "$cli campaign m.txt --jobs 2 --json c2.json" \
  -n "campaign --jobs 2 --json --junit --html" "$cli campaign m.txt --jobs 2 --json c3.json --junit c3.xml --html c3.html"
