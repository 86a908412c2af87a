#!/usr/bin/env bash
# Builds the plain tree and runs every benchmark for real (not the smoke runs of ctest).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/install-deps.sh"
configure build RelWithDebInfo -DZENTAVO_TESTS=OFF -DZENTAVO_BENCHMARKS=ON -UCMAKE_CXX_FLAGS_RELWITHDEBINFO \
  -UZENTAVO_PACK_RELOCATIONS -UZENTAVO_CHECK_ONLY
cmake --build "$root/build" -j"$jobs"
find "$root/build/bench" -maxdepth 1 -type f -name '*_bench_*' -executable 2>/dev/null | sort | while read -r b; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
