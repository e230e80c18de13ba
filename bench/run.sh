#!/usr/bin/env bash
# Every benchmark in one run, so that the figures and ratios compare: builds, installs the program
# into a temporary directory, and prints the machine's load before and after, the start-up
# figures, and the medians of the Google Benchmark programs; then the start-up and the browser
# again on a catalogue ten times the sample's (550 champions, 140 lineups), generated into a
# temporary folder by zandrel-make-sample.
#
#   bench/run.sh [BUILD_DIR [BEFORE_BUILD_DIR]]   (default build/default, a RelWithDebInfo build)
#
# BEFORE_BUILD_DIR, the build of another tree (built with its zandrel-bench-build), is installed
# too, and the start-up figures of both programs are measured in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

prefix=$(mktemp -d)
large=$(mktemp -d)
before=$(mktemp -d)
trap 'rm -rf "$prefix" "$large" "$before"' EXIT
cmake --build "$build" > /dev/null
cmake --install "$build" --prefix "$prefix" > /dev/null
compare=()
if [[ -n ${2:-} ]]; then
  cmake --install "$2" --prefix "$before" > /dev/null
  compare=(21 "$before" "$2/src/shell/zandrel-bench-build")
fi
"$build/tools/zandrel-make-sample" --scale 10 "$large/sample" "$large/1920.txt" > /dev/null 2>&1

echo "uptime before: $(uptime)"
"$build/bench/bench_startup" "$prefix" "${compare[@]}"
for program in bench_hero_browser bench_lineup_fill bench_shop_decision bench_guide_panels; do
  echo "$program"
  QT_QPA_PLATFORM=offscreen "$build/bench/$program" 2>&1 | grep -E '_median|cold_pictures' || true
done
echo "catalogue x10"
ZANDREL_BENCH_SAMPLE="$large/sample" "$build/bench/bench_startup" "$prefix" "${compare[@]}"
ZANDREL_BENCH_SAMPLE="$large/sample" QT_QPA_PLATFORM=offscreen "$build/bench/bench_hero_browser" 2>&1 \
  | grep -E '_median' || true
echo "uptime after: $(uptime)"
