# Sourced by the build scripts: where the checkout is and how ccache is shared
# between this checkout and any other clone on the same machine.
KX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$KX_ROOT"
export CCACHE_NOHASHDIR=true
# Some sources include a header only once it exists (__has_include). ccache's
# direct mode cannot see a header appear, so it could hand back an object
# built without it; the preprocessor mode always sees what is included.
export CCACHE_NODIRECT=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
KX_JOBS=${KX_JOBS:-$(nproc)}
