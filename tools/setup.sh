#!/usr/bin/env bash
# Installs the Debian packages Trendix needs, only those that are missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config         # build
  qt6-base-dev qt6-svg-dev libgl-dev # desktop program (Qt 6 Widgets, SVG export)
  libqcustomplot-dev                 # charts
  libfftw3-dev                       # FFTW 3: real-to-complex transforms of the comparison criteria
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  nlohmann-json3-dev                 # reading report JSON back (trendix-cli report merge)
  parallel                           # GNU parallel: the campaign shard test runs shards through it
  fonts-dejavu-core xvfb xauth       # fonts for rendering; a virtual display for screenshots
  desktop-file-utils libxml2-utils   # checks of the installed desktop entry and file types
  python3-matplotlib                 # tests of the Python export (and the plots of "Export to Python")
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
