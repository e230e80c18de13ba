#!/usr/bin/env bash
# Cross-builds the whole program for 32-bit Windows, packages it (tools/package-windows.sh) and
# runs the packaged program end to end under Wine on a 1920x1080 Xvfb screen (tests/windows-e2e),
# the way a player runs it. Screenshots of the main steps stay in
# BUILD_DIR/tests/windows-e2e/screenshots/, the zip in BUILD_DIR/package/.
#
#   tools/windows-e2e.sh [BUILD_DIR]      (default build/windows-program)
#
# Fails when Wine ran nothing: ctest must close with its summary of a non-zero number of tests,
# every end-to-end test must have left a GoogleTest result file that records one test run and
# passed, and the screenshots must be there.
#
# Needs what tools/windows-test.sh needs (g++-mingw-w64-i686, wine, wine32:i386, wine64, xvfb,
# xauth, the zh_CN.UTF-8 locale, libgtest-dev, nlohmann-json3-dev, cmake, ninja-build), the Linux
# build's packages for the driver (qtbase5-dev, libcpp-httplib-dev, libxtst-dev) and fonts-noto-cjk.
# The Windows Qt and libcurl come from tools/build-windows-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build/windows-program}")
deps=$build/deps

for tool in i686-w64-mingw32-g++-posix wine wineboot wineserver xvfb-run cmake ninja iconv; do
  command -v "$tool" >/dev/null || { echo "windows-e2e: $tool is not installed" >&2; exit 1; }
done
# The program runs as on Chinese Windows, which Wine takes from the zh_CN.UTF-8 locale.
if ! locale -a | grep -qix 'zh_CN\.utf-\?8'; then
  echo "windows-e2e: the zh_CN.UTF-8 locale is missing (localedef -i zh_CN -f UTF-8 zh_CN.UTF-8)" >&2
  exit 1
fi

tools/build-windows-deps.sh "$deps"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686-mingw.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$deps/prefix;$deps/qt5-i686;$deps/curl-i686" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

e2e=$build/tests/windows-e2e
rm -rf "$e2e/results" "$e2e/screenshots"
log=$build/windows-e2e.log
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" -L windows-e2e --output-on-failure 2>&1 \
  | tee "$log" || status=$?

# A 32-bit program that Wine cannot run exits 0 without a word; so look for what running leaves.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$log" || true)
if [[ -z $summary || ${summary##* } -eq 0 ]]; then
  echo "windows-e2e: ctest ran no test" >&2
  exit 1
fi
tests=$(ctest --test-dir "$build" -N -L windows-e2e | sed -n 's/^ *Test *#[0-9]*: \(\(PackagedProgram\|HighDpiProgram\|ProgramFolder\)\..*\)$/\1/p')
[[ -n $tests ]] || { echo "windows-e2e: the build lists no end-to-end test" >&2; exit 1; }
for test in $tests; do
  file=$e2e/results/$test.xml
  if [[ ! -s $file ]] || ! grep -q '<testsuites tests="1" failures="0"' "$file"; then
    echo "windows-e2e: $test left no result of one passed test in $file" >&2
    status=1
  fi
done
if ! compgen -G "$e2e/screenshots/*.png" >/dev/null; then
  echo "windows-e2e: no screenshot in $e2e/screenshots" >&2
  status=1
fi
exit "$status"
