# Shared settings of the build scripts; sourced, not run.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# One compiler cache per user, shared by every clone: paths inside the tree are made relative.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zentavo-ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# CI starts with an empty cache and throws it away: storing every object there costs time.
if [ "${CI:-}" = "true" ]; then
  export CCACHE_DISABLE=1
fi
jobs="$(nproc)"

configure() { # <dir> <build type> [cmake args...]
  local dir="$1" type="$2"; shift 2
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DZENTAVO_WERROR=ON "$@"
}

# Marks the start of a step in the log, for scripts/ci-cost.sh.
step() { echo "[ci] $(date +%s) $1"; }
