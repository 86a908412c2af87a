#!/usr/bin/env bash
# Writes cmake/start_order.txt, the functions the desktop program runs from its start to the
# sign-in page, in a child's idle session and on a parent's road through the console, which the
# programs' link places together at the head of their code (cmake/start_order.cmake), so that
# what a start touches fills few pages, and what a parent's screens touch few more.
#   scripts/start-order.sh [build folder]     (default: build/, as scripts/bench.sh leaves it)
# The program runs under callgrind (valgrind) in the memory benchmark's own cases, which seed a
# home folder for each: nobody signed in, a child's session on this PC, then the same session
# after a parent's road (home, a child's details, modes, activities, devices and back). The
# first two cases run about three minutes each, the road about five, on the X display of the
# environment (offscreen when there is none). The sign-in page's functions come first, then
# those only the session adds, then those only the road adds. Run it again when the start's
# code has changed much: a stale list only costs memory, never the link.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
tree="$(cd "${1:-$root/build}" && pwd)"
program="$tree/src/app/zentavo-desktop"
benches="$tree/bench/app_benches"
for needed in "$program" "$benches"; do
  [ -x "$needed" ] || { echo "$needed is not built (scripts/bench.sh builds it)" >&2; exit 1; }
done
command -v valgrind > /dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The benchmark starts the program through this wrapper; callgrind writes what ran when the
# benchmark ends the program.
cat > "$work/program" <<WRAPPER
#!/bin/sh
exec valgrind --tool=callgrind --demangle=no --dump-instr=no --dump-line=no \
  --callgrind-out-file="$work/\$ZENTAVO_START_ORDER_CASE.%p.out" "$program" "\$@"
WRAPPER
chmod +x "$work/program"

# The functions a case's callgrind outputs name (of every process the program started), by
# their symbol names.
ran() {
  sed -n -E 's/^c?fn=(\([0-9]+\) )?//p' "$work/$1".*.out | grep -v '^(' | awk '!seen[$0]++'
}

cases="MemoryAndIdle ChildSessionIdle AfterParentRoad"
for case in $cases; do
  echo "== $case under callgrind"
  ZENTAVO_START_ORDER_CASE="$case" ZENTAVO_DESKTOP_PROGRAM="$work/program" \
    "$benches" bench_memory --benchmark_filter="^BM_DesktopProgram${case}/" > "$work/$case.log" 2>&1 || true
  ls "$work/$case".*.out > /dev/null 2>&1 || { echo "no profile of $case:" >&2; tail -20 "$work/$case.log" >&2; exit 1; }
  # The case's line says whether the program reached the state it measures (slower under
  # callgrind, a case may end before: its profile then lacks what that state runs).
  grep -E '^BM_' "$work/$case.log" || true
done

# Only the program's own functions (callgrind names those of every library), each with the
# other names of its code: callgrind gives one name of a constructor or destructor, whose
# complete-object name (C1, D1) is an alias of the base-object one (C2, D2) that names its section.
nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ {print $1, $3}' > "$work/own"
out="$root/cmake/start_order.txt"
: > "$work/listed"
{
  echo "# The functions the desktop program runs to its sign-in page, then those a child's idle"
  echo "# session adds, then those a parent's road adds, one symbol a line. Made by"
  echo "# scripts/start-order.sh; used by the programs' link."
  # Each case's functions sorted by name, so that a list made again differs from the last one
  # only by what the start runs now.
  for case in $cases; do
    [ "$case" = ChildSessionIdle ] && echo "# Then those a child's session adds."
    [ "$case" = AfterParentRoad ] && echo "# Then those a parent's road adds."
    ran "$case" | awk 'NR == FNR { at[$2] = $1; names[$1] = names[$1] " " $2; next }
      ($0 in at) { print; n = split(names[at[$0]], same, " "); for (i = 1; i <= n; ++i) print same[i] }' "$work/own" - |
      LC_ALL=C sort -u | awk 'FILENAME == ARGV[1] { done[$0] = 1; next } !done[$0]' "$work/listed" - | tee -a "$work/listed"
  done
} > "$out"
echo "$(grep -vc '^#' "$out") functions in $out"
