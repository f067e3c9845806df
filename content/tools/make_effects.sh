#!/usr/bin/env bash
# Draws and writes the demo's particle effects with our own effect writer
# (tools/pyrowriter): content/effects/particles.pyro with the emitters
# "sparkle_burst", "coin_shower", "fairy_dust", "sparkle_table", the floaters'
# "deliver_bonus_start", "coin_trail" and "tip_trail", the challenge bar's
# "ring_sparkle" and "target_reached" and the stars' "got_target",
# "got_expert" and "expert_reached", the cards' "star_trail", "fairy_trail",
# "endless_sparkle", "corra_heart_gain", "flashing" and "map_star_unlock",
# the map's "3_star_fireworks" and "click_fix", the trophy room's
# "shop_bought", the decoratable room's "metagameItemChange", and the seed
# files of the
# effect-file fuzz target. Run it again after a change to the writer's effects
# and commit what it made.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/env.sh"
build="$root/build/tools"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target pyrowriter -j "$KX_JOBS"
mkdir -p "$root/content/effects" "$root/tests/fuzz/corpus/pyro_fuzz"
"$build/tools/pyrowriter/pyrowriter" effects "$root/content/effects/particles.pyro"
"$build/tools/pyrowriter/pyrowriter" seeds "$root/tests/fuzz/corpus/pyro_fuzz"
