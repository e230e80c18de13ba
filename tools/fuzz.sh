#!/usr/bin/env bash
# Builds the fuzzers with clang in build/fuzz and runs each for the given time; fails when any of
# them finds a crash, a hang (an input that takes longer than 10 s) or a sanitizer report.
#
#   tools/fuzz.sh SECONDS [NAME...]    NAME is one of the fuzzers below (default: all of them)
#
# Environment: FUZZ_RUNS=N stops a fuzzer after N executions when it gets there within the time;
# FUZZ_JOBS=N runs N fuzzers at once (default: one per core).
#
# Each fuzzer starts from its seeds (the sample mirror, sample/game and fuzz/seeds/NAME) and from
# the corpus earlier runs grew in build/fuzz/corpus/NAME, and adds what it finds there. Logs go to
# build/fuzz/logs/NAME.log, a failing input to build/fuzz/artifacts/NAME-*; rerun it with
# build/fuzz/fuzz/fuzz_NAME FILE. At the end a table gives each fuzzer's figures.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(catalogue text_cut strategy linelist saved_list settings ocr_scan scenario)
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [${all[*]}]" >&2
  exit 2
fi
seconds=$1
shift
names=("${@:-${all[@]}}")
for name in "${names[@]}"; do
  [[ " ${all[*]} " == *" $name "* ]] || { echo "no fuzzer named $name" >&2; exit 2; }
done
parallel=${FUZZ_JOBS:-$(nproc)}

build=build/fuzz
tools/build-curl.sh
cmake --preset fuzz
cmake --build --preset fuzz

# Seeds, made afresh from the sample on every run.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{catalogue,text_cut,strategy,linelist,saved_list,settings,ocr_scan,scenario}
# The catalogue's seeds are the sample documents cut down to a few elements (fuzz/seeds/catalogue):
# whole ones are ten times slower to run and reach no other code.
cp sample/act/a2016Activity/data/*.js "$seeds/strategy/"
cp sample/act/a2016Activity/data/*.js sample/act/AutoCMS/publish/LOLAct/*/*.js "$seeds/text_cut/"
# The list script, then every name script after a line "--".
for script in sample/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/*.js \
              sample/act/AutoCMS/publish/LOLAct/TFTLineup_set4/*.js; do
  [[ -s $seeds/linelist/sample ]] && printf '\n--\n' >> "$seeds/linelist/sample"
  cat "$script" >> "$seeds/linelist/sample"
done
cp sample/game/zdlist.ini "$seeds/saved_list/"
cp zandrel.ini "$seeds/settings/"
cp sample/game/scenario.json "$seeds/scenario/"

mkdir -p "$build/logs" "$build/artifacts"
# The saved-list and scenario fuzzers write files for every input: in memory where there is room.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
run() {
  local name=$1
  local corpus=$build/corpus/$name
  mkdir -p "$corpus"
  local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
                 -artifact_prefix="$build/artifacts/$name-")
  [[ -n ${FUZZ_RUNS:-} ]] && options+=(-runs="$FUZZ_RUNS")
  if [[ $name == ocr_scan ]]; then
    # The shop watcher writes each malformed OCR entry to standard error, as it should; libFuzzer
    # keeps its own messages and every sanitizer report. A reading of the shop's band is short.
    # Each input starts a presence watcher thread, and AddressSanitizer keeps a little memory for
    # every thread that ever ran: about 350 bytes, so 10 million inputs need more than the
    # default 2 GB limit.
    options+=(-close_fd_mask=2 -max_len=1024 -rss_limit_mb=8192)
  fi
  if [[ $name == saved_list || $name == settings ]]; then
    # Size is the point here: a saved list beyond its 1 MiB bound, a host of any length. Inputs
    # of any length from the start, not grown slowly from a few bytes; the saved list's log lines
    # (repeats dropped, a file too large) go nowhere.
    options+=(-max_len=1100000 -len_control=0)
    [[ $name == saved_list ]] && options+=(-close_fd_mask=1)
  fi
  local extra=()
  [[ -d fuzz/seeds/$name ]] && extra+=(fuzz/seeds/$name)
  local status=0
  "$build/fuzz/fuzz_$name" "${options[@]}" "$corpus" "$seeds/$name" "${extra[@]}" \
    > "$build/logs/$name.log" 2>&1 || status=$?
  echo "$status" > "$build/logs/$name.status"
}

echo "fuzzing ${names[*]} for $seconds s each, $parallel at a time"
for name in "${names[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do
    wait -n || true
  done
  rm -f "$build/logs/$name.status"
  run "$name" &
done
wait

stat() { sed -n "s/^stat::$2: *//p" "$build/logs/$1.log" | tail -1; }
failed=0
printf '%-11s %-7s %12s %8s %6s %7s %7s %8s\n' fuzzer result executions exec/s cov features corpus rss_mb
for name in "${names[@]}"; do
  status=$(cat "$build/logs/$name.status" 2>/dev/null || echo "?")
  result=ok
  if [[ $status != 0 ]]; then
    result=FAILED
    failed=1
  fi
  last=$(grep -E '^#[0-9]+.* cov: ' "$build/logs/$name.log" | tail -1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<< "$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<< "$last")
  corp=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<< "$last")
  printf '%-11s %-7s %12s %8s %6s %7s %7s %8s\n' "$name" "$result" \
    "$(stat "$name" number_of_executed_units)" "$(stat "$name" average_exec_per_sec)" \
    "${cov:-?}" "${ft:-?}" "${corp:-?}" "$(stat "$name" peak_rss_mb)"
done
if (( failed )); then
  for name in "${names[@]}"; do
    if [[ $(cat "$build/logs/$name.status" 2>/dev/null) != 0 ]]; then
      echo "--- $name (exit $(cat "$build/logs/$name.status" 2>/dev/null || echo '?')): end of $build/logs/$name.log" >&2
      tail -40 "$build/logs/$name.log" >&2
    fi
  done
  exit 1
fi
