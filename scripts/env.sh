# Sourced by the build scripts: where the checkout is and how ccache is shared
# between this checkout and any other clone on the same machine.
KX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$KX_ROOT"
export CCACHE_NOHASHDIR=true
# Precompiled headers are cached too: the compiler stamps no time into them
# (CMakeLists.txt), and the macros they define and any time macro are not
# held against a cached result.
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
KX_JOBS=${KX_JOBS:-$(nproc)}
