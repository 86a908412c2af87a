#!/usr/bin/env bash
# Installs what is missing, builds and starts the desktop program on the embedded default.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$root/scripts/install-deps.sh"
# Optimised as the test script's CI build is not (it leaves the flags in the cache), and a
# warning the optimiser alone finds is shown without keeping the program from starting.
configure build RelWithDebInfo -DZENTAVO_TESTS=OFF -DZENTAVO_BENCHMARKS=OFF -DZENTAVO_WERROR=OFF \
  -UCMAKE_CXX_FLAGS_RELWITHDEBINFO -UZENTAVO_PACK_RELOCATIONS -UZENTAVO_CHECK_ONLY
cmake --build "$root/build" --target zentavo-desktop -j"$jobs"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$root/build/src/app/zentavo-desktop" "$@"
fi
exec "$root/build/src/app/zentavo-desktop" "$@"
