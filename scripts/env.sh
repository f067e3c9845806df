# Sourced by the build scripts: where the checkout is and how ccache is shared
# between this checkout and any other clone on the same machine.
KX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$KX_ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
KX_JOBS=$(nproc)
