#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once plainly, once under ASan+UBSan.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/install-deps.sh"

configure build RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")

configure build-asan Debug -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCHMARKS=OFF
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j"$jobs")
