#!/usr/bin/env bash
# Cross-builds the engine, the Windows component access and their tests for 32-bit Windows, and
# runs the tests under Wine in a private 32-bit prefix, inside one Xvfb. Fails when Wine ran
# nothing: ctest must close with its summary of a non-zero number of tests, and every test must
# have left a GoogleTest result file that records one test run and passed.
#
#   tools/windows-test.sh [BUILD_DIR]      (default build/windows-cross)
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

build=$(realpath -m "${1:-build/windows-cross}")
deps=$build/deps
prefix=$deps/prefix
toolchain=$PWD/cmake/toolchain-i686-mingw.cmake

for tool in i686-w64-mingw32-g++-posix wine wineboot wineserver xvfb-run cmake ninja; do
  command -v "$tool" >/dev/null || { echo "windows-test: $tool is not installed" >&2; exit 1; }
done
# The tests run Wine as Chinese Windows, which takes the build machine's zh_CN.UTF-8 locale.
if ! locale -a | grep -qix 'zh_CN\.utf-\?8'; then
  echo "windows-test: the zh_CN.UTF-8 locale is missing (localedef -i zh_CN -f UTF-8 zh_CN.UTF-8)" >&2
  exit 1
fi

# GoogleTest and nlohmann::json's headers for the cross build, once per build directory.
tools/build-windows-deps.sh "$deps" --engine-only

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDREL_BUILD_GUI=OFF
cmake --build "$build" -j "$(nproc)"

status=0
rm -f "$build/ctest.log"
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --wine-session "$build" || status=$?

# A 32-bit program that Wine cannot run exits 0 without a word; so look for what running leaves.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$build/ctest.log" || true)
total=${summary##* }
if [[ -z $summary || $total -eq 0 ]]; then
  echo "windows-test: ctest ran no test" >&2
  exit 1
fi
results=0
for test in $(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'); do
  file=$build/tests/windows/results/$test.xml
  if [[ ! -s $file ]] || ! grep -q '<testsuites tests="1" failures="0"' "$file"; then
    echo "windows-test: $test left no result of one passed test in $file" >&2
    status=1
  fi
  results=$((results + 1))
done
if [[ $results -ne $total ]]; then
  echo "windows-test: ctest ran $total tests but lists $results" >&2
  status=1
fi
exit "$status"
