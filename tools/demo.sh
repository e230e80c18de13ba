#!/usr/bin/env bash
# The demo: builds and installs the program into build/demo, serves the offline mirror on a free
# loopback port, and runs the overlay against it with the simulated game and a saved auto list.
# Without a display it runs inside Xvfb for DEMO_SECONDS (default 90) and then ends. It builds
# only what it runs (the program, its interface pictures and the mirror server), not the tests
# and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
demo=$top/build/demo

tools/build-curl.sh
cmake --preset default
cmake --build build/default -j "$(nproc)" --target zandrel zandrel_assets zandrel-mirror
cmake --install build/default --prefix "$demo"

mirror_log=$(mktemp)
build/default/tools/zandrel-mirror --root "$top/sample" --port 0 > "$mirror_log" &
mirror=$!
trap 'kill "$mirror" 2>/dev/null || true; rm -f "$mirror_log"' EXIT
until port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$mirror_log") && [ -n "$port" ]; do sleep 0.1; done

cat > "$demo/zandrel.ini" <<INI
[hosts]
asset=http://127.0.0.1:$port
site=http://127.0.0.1:$port
[simulation]
scenario=$top/sample/game/scenario.json
INI
mkdir -p "$demo/data"
[ -f "$demo/data/zdlist.ini" ] || cp sample/game/zdlist.ini "$demo/data/zdlist.ini"

# The saved auto list is read in the locale's encoding; the sample list is UTF-8.
export LC_ALL=C.UTF-8
cd "$demo"
if [ -n "${DISPLAY:-}" ]; then
  ./zandrel
else
  echo "no display: running inside Xvfb for ${DEMO_SECONDS:-90} s"
  timeout "${DEMO_SECONDS:-90}" xvfb-run -a -s "-screen 0 1920x1080x24" ./zandrel || [ $? -eq 124 ]
fi
