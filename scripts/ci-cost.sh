#!/usr/bin/env bash
# Measures what CI costs: runs .ci/run on a fresh clone of the current commit with an empty
# compiler cache, on the given number of cores (default 2), and prints the wall time of each
# step and the ten slowest tests of each configuration. Run by hand; not part of CI.
#   scripts/ci-cost.sh [cores] [commit]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores="${1:-2}"
commit="$(git -C "$here" rev-parse "${2:-HEAD}")"
work="$(mktemp -d "${TMPDIR:-/tmp}/ci-cost.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# mktemp makes the folder for its owner only; the guard's namespace test runs parts of the clone
# as a child account, as it does from any clone CI makes.
chmod 755 "$work"

git clone --quiet --no-local "$here" "$work/clone"
git -C "$work/clone" checkout --quiet "$commit"
log="$work/ci.log"
cpus="0-$((cores - 1))"
echo "commit $commit on $cores cores ($cpus), empty compiler cache"
start=$(date +%s)
status=0
(cd "$work/clone" && time taskset -c "$cpus" env CI=true CCACHE_DISABLE=1 \
  CCACHE_DIR="$work/ccache" bash .ci/run) >"$log" 2>&1 || status=$?
end=$(date +%s)

# The steps mark themselves in the log as "[ci] <epoch> <step>".
awk -v end="$end" '
  /^\[ci\] [0-9]+ / { if (name != "") printf "  %-32s %6d s\n", name, $2 - t; t = $2; name = $3 }
  END { if (name != "") printf "  %-32s %6d s\n", name, end - t }' "$log"
printf "  %-32s %6d s\n" "total" $((end - start))
grep -E '^(real|user|sys)' "$log" | sed 's/^/  /'

# ctest prints "<n>/<m> Test #k: <name> ....   Passed   1.23 sec"; each run follows its step mark.
awk '
  /^\[ci\] [0-9]+ tests-/ { run = $3 }
  / Test +#[0-9]+: / && run != "" {
    for (i = 1; i <= NF; i++) if ($i ~ /^#[0-9]+:$/) name = $(i + 1)
    print run, $(NF - 1), name }' "$log" |
  sort -k1,1 -k2,2gr | awk '
    $1 != run { run = $1; n = 0; print "slowest of " run ":" }
    n++ < 10 { printf "  %8.2f s  %s\n", $2, $3 }'
# Where each build's time went: ninja's log holds each step's start and end (milliseconds).
for dir in build build-asan; do
  [ -f "$work/clone/$dir/.ninja_log" ] || continue
  echo "build steps of $dir (seconds, summed over jobs):"
  awk -F'\t' 'NR > 1 && !seen[$1 FS $2 FS $5]++ {
      t = ($2 - $1) / 1000; kind = "sources"
      if ($4 ~ /autogen|mocs_compilation|qrc_|\.rcc/) kind = "moc and resources"
      else if ($4 ~ /\.gch$/) kind = "precompiled headers"
      else if ($4 !~ /\.o$/) kind = "links and other"
      else if ($4 ~ /test_batches|_tests\.dir|tests\//) kind = "tests"
      else if ($4 ~ /bench/) kind = "benchmarks"
      sum[kind] += t; total += t
      if (t > top[10]) { top[10] = t; name[10] = $4
        for (i = 10; i > 1 && top[i] > top[i - 1]; i--) {
          x = top[i]; top[i] = top[i - 1]; top[i - 1] = x; y = name[i]; name[i] = name[i - 1]; name[i - 1] = y } } }
    END {
      for (k in sum) printf "  %-24s %7.0f\n", k, sum[k]
      printf "  %-24s %7.0f\n  slowest steps:\n", "all", total
      for (i = 1; i <= 10 && top[i] > 0; i++) printf "  %8.1f s  %s\n", top[i], name[i] }' \
    "$work/clone/$dir/.ninja_log"
done
if [ "$status" -ne 0 ]; then
  echo ".ci/run failed ($status); the last lines of its log:"
  tail -40 "$log"
  exit "$status"
fi
