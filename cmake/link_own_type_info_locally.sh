#!/bin/sh
# Linker launcher of the test tree's shared libraries: the library's references to its own type
# information and virtual tables (typeinfo, typeinfo name, vtable, VTT) are bound within it at
# link time, as its references to its own functions already are (-Bsymbolic-functions), instead
# of being looked up by the loader through every library of the process at each start. Its own
# data stays preemptible as before: every global data symbol the library's objects and archives
# define, but those four, is written to a dynamic list, which makes the linker bind all else
# locally.
#   link_own_type_info_locally.sh <nm> <link command...>
# Types are compared by name wherever the two copies of a type's information could meet (the C++
# runtime's type_info, dynamic_cast, exceptions, UBSan's checks), so a second copy of a weak
# one changes nothing; a class's data (static members, metaobjects, function-local statics)
# keeps one instance in the process.
set -eu
nm="$1"
shift
out=""
prev=""
inputs=""
for arg in "$@"; do
  case "$prev" in -o) out="$arg" ;; esac
  case "$arg" in
    *.o | *.a) inputs="$inputs
$arg" ;;
    @*) inputs="$inputs
$(tr -s ' \t' '\n\n' <"${arg#@}" | grep -E '\.(o|a)$' || true)" ;;
  esac
  prev="$arg"
done
[ -n "$out" ] || exit 1
list="$out.dynamic-list"
symbols="$out.symbols"
# A symbol left out of the list would be bound locally, so the link fails if one cannot be read.
printf '%s\n' "$inputs" | grep -v '^$' | tr '\n' '\0' | xargs -0 "$nm" -P --defined-only -g >"$symbols"
{
  echo "{"
  # "name type value size"; global data only (functions are T or W, and bind locally anyway).
  awk 'NF >= 2 && $2 ~ /^[BDGRSVu]$/ && $1 !~ /^_ZT[ISVT]/ { print "  " $1 ";" }' "$symbols" | sort -u
  # A list is never empty.
  echo "  zentavo_no_such_symbol;"
  echo "};"
} >"$list"
rm -f "$symbols"
exec "$@" "-Wl,--dynamic-list=$list"
