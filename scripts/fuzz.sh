#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/: Clang's libFuzzer under ASan and UBSan) and runs one
# target, or every target one after another, for the given time each.
#
#   scripts/fuzz.sh [target|all] [seconds]      e.g. scripts/fuzz.sh json_codec 600
#
# New corpus entries are kept outside the tree, in $ZENTAVO_FUZZ_HOME/<target>
# (~/.cache/zentavo-fuzz by default); the checked-in seeds in fuzz/<layer>/corpus/<target>
# are read, never written. A crash, leak or slow input (over a second) is saved there as
# crash-*, leak-* or timeout-*, minimised to *.min; put the minimised input in
# fuzz/<layer>/crashes/<target>/ (ctest replays it) and in the reader's own test, and mend it.
# A target whose fuzz/<layer>/<name>.asan exists runs with those AddressSanitizer options added
# (one line, "name=value:name=value"). ZENTAVO_FUZZ_JOBS sets the build's parallel jobs (all cores by default); ZENTAVO_FUZZ_TIMEOUT
# the seconds an input may take (1; more on a machine so busy that a run waits for a core, and
# then time a slow input again alone).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

wanted="${1:-all}"
seconds="${2:-60}"
home="${ZENTAVO_FUZZ_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/zentavo-fuzz}"

declare -A layer_of=()
for source in "$root"/fuzz/*/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  layer_of["${name#fuzz_}"]="$(basename "$(dirname "$source")")"
done
if [ "$wanted" = "all" ]; then
  mapfile -t names < <(printf '%s\n' "${!layer_of[@]}" | sort)
elif [ -n "${layer_of[$wanted]:-}" ]; then
  names=("$wanted")
else
  echo "no fuzz target named $wanted; there are: $(printf '%s ' "${!layer_of[@]}")" >&2
  exit 2
fi

# -O1: the fuzzers run several times faster than unoptimised, and still report every line.
configure build-fuzz Debug -DZENTAVO_SANITIZE=ON -DZENTAVO_FUZZ=ON -DZENTAVO_TESTS=OFF \
  -DZENTAVO_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS_DEBUG=-O1 >/dev/null
cmake --build "$root/build-fuzz" -j"${ZENTAVO_FUZZ_JOBS:-$jobs}" \
  --target $(printf 'fuzz_%s ' "${names[@]}")

asan_options="detect_leaks=1:abort_on_error=0"
# Reports name functions and lines only with a symbolizer; the compiler's own, else any.
symbolizer="$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)"
if [ -n "$symbolizer" ]; then
  asan_options+=":external_symbolizer_path=$symbolizer"
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
else
  echo "no llvm-symbolizer: reports show bare addresses" >&2
fi
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-fuzz.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8
# The store and backend targets make a folder per run and sync their files: in memory where
# the machine has a memory-backed folder, three times as many runs a second.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR="/dev/shm/zentavo-fuzz-$(id -un)"
  mkdir -p "$TMPDIR"
fi

status=0
for name in "${names[@]}"; do
  layer="${layer_of[$name]}"
  corpus="$home/$name"
  mkdir -p "$corpus/artifacts"
  options=(-max_total_time="$seconds" -timeout="${ZENTAVO_FUZZ_TIMEOUT:-1}" -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$corpus/artifacts/")
  if [ -f "$root/fuzz/$layer/$name.dict" ]; then
    options+=(-dict="$root/fuzz/$layer/$name.dict")
  fi
  seeds=()
  if [ -d "$root/fuzz/$layer/corpus/$name" ]; then
    seeds=("$root/fuzz/$layer/corpus/$name")
  fi
  echo "== $name ($layer): $seconds s, corpus $corpus"
  fuzzer="$root/build-fuzz/fuzz/fuzz_$name"
  export ASAN_OPTIONS="$asan_options"
  if [ -f "$root/fuzz/$layer/$name.asan" ]; then
    ASAN_OPTIONS+=":$(tr -d '[:space:]' <"$root/fuzz/$layer/$name.asan")"
  fi
  code=0
  "$fuzzer" "${options[@]}" "$corpus" "${seeds[@]}" >"$corpus/last-run.log" 2>&1 || code=$?
  # The first and last progress lines (executions, coverage) and any report.
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|ERROR|SUMMARY|^stat::' "$corpus/last-run.log" || true
  if [ "$code" -ne 0 ]; then
    status=1
  fi
  for found in "$corpus"/artifacts/{crash,leak,timeout,oom,slow-unit}-*; do
    [ -e "$found" ] || continue
    case "$found" in *.min) continue ;; esac
    [ -e "$found.min" ] && continue
    "$fuzzer" -minimize_crash=1 -runs=20000 -timeout=1 -exact_artifact_path="$found.min" "$found" \
      >/dev/null 2>&1 || true
    if [ -e "$found.min" ]; then
      echo "   finding: $found (minimised: $found.min)"
    else
      echo "   finding: $found (it did not fail again when minimised: time it alone)"
    fi
    status=1
  done
done
exit "$status"
