#!/bin/sh
# Linker launcher of a check-only tree (ZENTAVO_CHECK_ONLY): its objects are empty, so nothing
# is linked; the program or library named by -o is left empty for the build to go on.
out=""
prev=""
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    out="$arg"
  fi
  prev="$arg"
done
[ -n "$out" ] || exit 1
: >"$out"
