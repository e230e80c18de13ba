#!/usr/bin/env bash
# Cross-builds the engine, the Windows component access and their tests for 32-bit Windows, and
# runs the tests under Wine in a private 32-bit prefix, inside one Xvfb. Fails when Wine ran
# nothing: ctest must close with its summary of a non-zero number of tests, and every test must
# have left a GoogleTest result file that records one test run and passed.
#
#   tools/windows-test.sh      (preset windows-cross, in build/windows-cross)
#
# Needs the packages g++-mingw-w64-i686, wine, wine32:i386 (after dpkg --add-architecture i386),
# wine64, xvfb, xauth, locales with the zh_CN.UTF-8 locale generated, libgtest-dev,
# nlohmann-json3-dev, cmake and ninja-build.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Wine session: a fresh prefix (one made before wine32 was installed would stay broken), one
# persistent wineserver for all tests (a server started per program keeps ctest's output open),
# and Wine's own background programs (services, desktop) started before ctest: the first program
# to need them would otherwise hand them its output, and ctest would wait for them to end. Runs
# inside xvfb-run, which gives every Wine program the same display.
if [[ "${1:-}" == --wine-session ]]; then
  build=$2
  export WINEPREFIX=$build/wine-prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  wineboot -i
  wineserver -w
  wineserver -p
  trap 'wineserver -k' EXIT
  wineboot </dev/null >/dev/null 2>&1
  rm -rf "$build/tests/windows/results"
  # The tests mostly wait for the watcher's pauses, so more of them run at once than there are cores.
  ctest --test-dir "$build" --output-on-failure -j 8 2>&1 | tee "$build/ctest.log"
  exit "${PIPESTATUS[0]}"
fi

# The preset's build folder: its find paths name the dependencies made into deps/ there.
build=$PWD/build/windows-cross
checks_name=windows-test
source tools/windows-checks.sh
require_tools i686-w64-mingw32-g++-posix wine wineboot wineserver xvfb-run cmake ninja
require_chinese_locale

# GoogleTest and nlohmann::json's headers for the cross build, once per build directory.
tools/build-windows-deps.sh "$build/deps" --engine-only

cmake --preset windows-cross
cmake --build --preset windows-cross -j "$(nproc)"

status=0
rm -f "$build/ctest.log"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --wine-session "$build" || status=$?

total=$(ctest_ran "$build/ctest.log") || exit 1
mapfile -t tests < <(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
results_passed "$build/tests/windows/results" "${tests[@]}" || status=1
if [[ ${#tests[@]} -ne $total ]]; then
  echo "windows-test: ctest ran $total tests but lists ${#tests[@]}" >&2
  status=1
fi
exit "$status"
