# Sourced by tools/windows-test.sh and tools/windows-e2e.sh (bash): the checks they share. The
# tools and the locale they need before anything is built, and what a ctest run under Wine must
# have left behind, since a 32-bit program that Wine cannot run exits 0 without a word. Every
# message starts with the name the script sets in checks_name.

# Ends the script unless every command named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$checks_name: $tool is not installed" >&2; exit 1; }
  done
}

# Ends the script unless the zh_CN.UTF-8 locale exists: Wine runs the programs as Chinese Windows,
# which it takes from that locale of the build machine.
require_chinese_locale() {
  if ! locale -a | grep -qix 'zh_CN\.utf-\?8'; then
    echo "$checks_name: the zh_CN.UTF-8 locale is missing (localedef -i zh_CN -f UTF-8 zh_CN.UTF-8)" >&2
    exit 1
  fi
}

# Prints how many tests the ctest output in the file says it ran; ends the script when it closes
# with no summary or with a summary of none.
ctest_ran() {
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$1" || true)
  if [[ -z $summary || ${summary##* } -eq 0 ]]; then
    echo "$checks_name: ctest ran no test" >&2
    exit 1
  fi
  echo "${summary##* }"
}

# Whether every test named after the folder left RESULTS/<test>.xml recording one test run and
# passed: says which did not, and returns 1 when any did not.
results_passed() {
  local results=$1 test status=0
  shift
  for test in "$@"; do
    if [[ ! -s $results/$test.xml ]] || ! grep -q '<testsuites tests="1" failures="0"' "$results/$test.xml"; then
      echo "$checks_name: $test left no result of one passed test in $results/$test.xml" >&2
      status=1
    fi
  done
  return "$status"
}
