#!/bin/sh
# Compiler launcher of a check-only tree (ZENTAVO_CHECK_ONLY): the compiler reads and checks
# each file (every error and front-end warning, templates and coroutines included) but
# generates no code; the object named by -o is left empty, so the libraries can still be
# archived. Precompiled headers are made for real, as every check reads them.
out=""
prev=""
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    out="$arg"
  fi
  prev="$arg"
done
case "$out" in
  *.gch | *.pch | "") exec "$@" ;;
esac
"$@" -fsyntax-only || exit $?
: >"$out"
