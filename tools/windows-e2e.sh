#!/usr/bin/env bash
# Cross-builds the whole program for 32-bit Windows, packages it (tools/package-windows.sh) and
# runs the packaged program end to end under Wine on a 1920x1080 Xvfb screen (tests/windows-e2e),
# the way a player runs it. Screenshots of the main steps stay in
# build/windows-program/tests/windows-e2e/screenshots/, the zip in build/windows-program/package/.
#
#   tools/windows-e2e.sh      (preset windows-program, in build/windows-program)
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

# The preset's build folder: its find paths name the dependencies made into deps/ there.
build=$PWD/build/windows-program
checks_name=windows-e2e
source tools/windows-checks.sh
require_tools i686-w64-mingw32-g++-posix wine wineboot wineserver xvfb-run cmake ninja iconv
require_chinese_locale

tools/build-windows-deps.sh "$build/deps"
cmake --preset windows-program
cmake --build --preset windows-program -j "$(nproc)"

e2e=$build/tests/windows-e2e
rm -rf "$e2e/results" "$e2e/screenshots"
log=$build/windows-e2e.log
status=0
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --preset windows-program 2>&1 | tee "$log" || status=$?

ctest_ran "$log" >/dev/null || exit 1
mapfile -t tests < <(ctest --preset windows-program -N \
  | sed -n 's/^ *Test *#[0-9]*: \(\(PackagedProgram\|HighDpiProgram\|ProgramFolder\)\..*\)$/\1/p')
[[ ${#tests[@]} -gt 0 ]] || { echo "windows-e2e: the build lists no end-to-end test" >&2; exit 1; }
results_passed "$e2e/results" "${tests[@]}" || status=1
if ! compgen -G "$e2e/screenshots/*.png" >/dev/null; then
  echo "windows-e2e: no screenshot in $e2e/screenshots" >&2
  status=1
fi
exit "$status"
