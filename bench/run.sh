#!/usr/bin/env bash
# Every benchmark in one run, so that the figures and ratios compare: builds, installs the program
# into a temporary directory, and prints the machine's load before and after, the start-up
# figures, and the medians of the Google Benchmark programs.
#
#   bench/run.sh [BUILD_DIR]      (default build/default, a RelWithDebInfo build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --build "$build" > /dev/null
cmake --install "$build" --prefix "$prefix" > /dev/null

echo "uptime before: $(uptime)"
"$build/bench/bench_startup" "$prefix"
for program in bench_hero_browser bench_lineup_fill bench_shop_decision bench_guide_panels; do
  echo "$program"
  QT_QPA_PLATFORM=offscreen "$build/bench/$program" 2>&1 | grep -E '_median|cold_pictures' || true
done
echo "uptime after: $(uptime)"
