#!/usr/bin/env bash
# Installs what is missing, builds the programs plainly (warnings are errors) and every test
# under ASan+UBSan, and runs the tests with the benchmarks' smoke runs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
step install
"$root/scripts/install-deps.sh"

step configure-plain
# CI only checks that GCC compiles the programs' code warning-free: nobody runs what it would
# build, and the sanitizer tree below builds and links every program itself. So CI's GCC tree
# generates no code (ZENTAVO_CHECK_ONLY: half the time of an unoptimised build) and, like an
# unoptimised build, sees no warnings that only the optimiser finds.
plain_ci=()
if [ "${CI:-}" = "true" ]; then
  plain_ci=(-DZENTAVO_DEBUG_INFO=none "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG"
    -DZENTAVO_PACK_RELOCATIONS=OFF -DZENTAVO_CHECK_ONLY=ON)
fi
configure build RelWithDebInfo -DZENTAVO_TESTS=OFF -DZENTAVO_BENCHMARKS=OFF "${plain_ci[@]}"
step build-plain
cmake --build "$root/build" -j"$jobs"

# The tests are built by Clang: under the sanitizers it compiles this code in about half the
# time GCC takes, and a second compiler's warnings are checked on the way. The plain build
# stays with GCC.
step configure-asan
asan_compiler=()
if command -v clang++-16 >/dev/null; then
  asan_compiler=(-DCMAKE_CXX_COMPILER=clang++-16)
fi
# In CI the sanitizers' reports name the functions without their lines: a tenth less compiling,
# and a failure is reproduced with lines by running this script locally.
asan_ci=()
if [ "${CI:-}" = "true" ]; then
  asan_ci=(-DZENTAVO_DEBUG_INFO=none)
fi
configure build-asan Debug -DZENTAVO_SANITIZE=ON -DZENTAVO_TESTS=ON -DZENTAVO_BENCHMARKS=ON \
  "${asan_compiler[@]}" "${asan_ci[@]}"
step build-asan
cmake --build "$root/build-asan" -j"$jobs"
step tests-asan
# The roads through the whole program spend much of their time waiting on its timers and
# animations, so more tests than cores keep the cores busy: on two cores two more took a third
# less time than one test per core, and with two more the cores still idled a sixth of the
# time, so three more run.
(cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j"$((jobs + 3))")

# CI packages the test tree it built and tries the packages in its container: lintian, an
# install, an upgrade and a purge (scripts/package.sh; a family's packages come from a release
# tree of their own).
if [ "${CI:-}" = "true" ]; then
  step package
  ZENTAVO_PREBUILT="$root/build-asan" "$root/scripts/package.sh" --check
fi
