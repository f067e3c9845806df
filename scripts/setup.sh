#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent and non-interactive:
# it only calls apt-get when something is missing, and then updates the lists once.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  # the code's layout (scripts/format.sh)
  clang-format-14
  # engine libraries
  liblua5.1-0-dev zlib1g-dev libbrotli-dev liblzma-dev libpng-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libtheora-dev libfreetype-dev libglew-dev libglfw3-dev
  libgl-dev libgl1-mesa-dri libsdl2-dev libx11-dev libxrandr-dev
  # tests, benchmarks and the virtual display
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils
  # content tools: fonts, vector pictures, synthesized sounds
  fonts-dejavu-core librsvg2-bin sox vorbis-tools python3
  # the Unicode Character Database the lower-case table is generated from
  unicode-data
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
