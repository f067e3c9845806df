#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# game on the bundled demo content. With no display it runs under a virtual
# display for the given number of seconds (default 10) and writes a
# screenshot of the last frame to the given file (default maz-screenshot.png).
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$KX_ROOT/scripts/setup.sh"

seconds=${1:-10}
shot=${2:-$PWD/maz-screenshot.png}
build="$KX_ROOT/build/release"
cmake -S "$KX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$KX_JOBS"

cd "$build"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./maz
fi
export MAZ_RUN_SECONDS="$seconds" MAZ_SCREENSHOT="$shot"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./maz
