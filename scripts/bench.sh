#!/usr/bin/env bash
# Builds the plain tree and runs every benchmark for real (not the smoke runs of ctest). Each
# layer's benchmarks are in one runner, <layer>_benches, which runs the one it is named.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/install-deps.sh"
configure build RelWithDebInfo -DZENTAVO_TESTS=OFF -DZENTAVO_BENCHMARKS=ON -UCMAKE_CXX_FLAGS_RELWITHDEBINFO \
  -UZENTAVO_PACK_RELOCATIONS -UZENTAVO_CHECK_ONLY
cmake --build "$root/build" -j"$jobs"
find "$root/build/bench" -maxdepth 1 -type f -name '*_benches' -executable 2>/dev/null | sort | while read -r runner; do
  layer="$(basename "$runner" _benches)"
  "$runner" --list | while read -r bench; do
    echo "== ${layer}_${bench}"
    "$runner" "$bench" "$@" </dev/null
  done
done
