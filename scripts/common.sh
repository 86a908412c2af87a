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

# Each batch of a unity build compiles again the templates and inline code its files share.
# With few cores there is little to gain from many batches running side by side: fewer,
# larger ones cost less in all, at about twice the memory per compiler.
batches=()
if [ "$jobs" -le 4 ]; then
  batches=(-DZENTAVO_UNITY_BATCH=24 -DZENTAVO_TEST_BATCH=32)
fi

configure() { # <dir> <build type> [cmake args...]
  local dir="$1" type="$2"; shift 2
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DZENTAVO_WERROR=ON \
    "${batches[@]}" "$@"
}

# Marks the start of a step in the log, for scripts/ci-cost.sh.
step() { echo "[ci] $(date +%s) $1"; }
