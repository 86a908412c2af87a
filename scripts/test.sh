#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once plainly, once under ASan+UBSan.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
step install
"$root/scripts/install-deps.sh"

step configure-plain
configure build RelWithDebInfo
step build-plain
cmake --build "$root/build" -j"$jobs"
step tests-plain
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")

step configure-asan
configure build-asan Debug -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCHMARKS=OFF
step build-asan
cmake --build "$root/build-asan" -j"$jobs"
step tests-asan
(cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j"$jobs")
