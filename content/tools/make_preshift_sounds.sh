#!/usr/bin/env bash
# Synthesises the sounds of the choice before a shift and of the photo
# moments with sox and encodes them to Ogg Vorbis with oggenc: the chooser
# panel sliding in, a choice put to use, the sparkling loop around a moment
# and its camera flash. Writes content/sounds/*.ogg; run it again after a
# change here and commit what it made.
set -euo pipefail
content="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$content/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() {  # name, then sox synth arguments and effects
    local name=$1
    shift
    sox -n -r 44100 -b 16 -c 1 "$tmp/$name.wav" "$@"
}

encode() {  # wav name
    oggenc -Q -q 3 -o "$content/sounds/$1.ogg" "$tmp/$1.wav"
}

# The product panel slides in: a soft rising swish with a bright tap.
tone swish synth 0.25 pinknoise highpass 1200 fade q 0.1 0.25 0.12 gain -14
tone tap synth 0.08 sine 1760 fade 0 0.08 0.07 gain -8
sox -m "$tmp/swish.wav" "$tmp/tap.wav" "$tmp/rest_6_grab_present.wav"
encode rest_6_grab_present
# A choice put to use: three rising notes.
tone up_a synth 0.09 sine 784 gain -6
tone up_b synth 0.09 sine 988 gain -6
tone up_c synth 0.22 sine 1319 fade 0 0.22 0.18 gain -6
sox "$tmp/up_a.wav" "$tmp/up_b.wav" "$tmp/up_c.wav" "$tmp/map_unlock_days.wav"
encode map_unlock_days
# Around a photo moment: a soft shimmer that loops without a seam.
tone for_memories_sparkles_loop synth 2.0 sine 2093 sine 2637 tremolo 7 60 gain -22
encode for_memories_sparkles_loop
# The camera: a click and a short bright burst of noise.
tone shutter synth 0.03 square 900 gain -10
tone flash synth 0.2 whitenoise highpass 3000 fade 0 0.2 0.18 gain -16
sox "$tmp/shutter.wav" "$tmp/flash.wav" "$tmp/for_memories_photoflash.wav"
encode for_memories_photoflash
