#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the engine under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The widget tests need a screen of 1920x1080: the whole normal run happens inside one Xvfb.
cmake --preset default
cmake --build --preset default -j "$jobs"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset default -j "$jobs"

cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
