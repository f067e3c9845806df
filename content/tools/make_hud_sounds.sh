#!/usr/bin/env bash
# Synthesises the sounds of the shift's display, its stories and its end with
# sox and encodes them to Ogg Vorbis with oggenc (both from scripts/setup.sh):
# content/sounds/1star_score_reached.ogg, 2star_score_reached.ogg and
# 3star_score_reached.ogg (a chime for a star reached, brighter for the later
# stars), ingamestorystarts.ogg (a soft rising sweep as a story starts) and
# level_done.ogg (a short fanfare at the end of a shift). Run it again after a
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

# A star: two notes a fifth apart, higher for each star the game counts.
star() {  # name, low note, high note
    tone "$1_a" synth 0.09 sine "$2" gain -5
    tone "$1_b" synth 0.35 sine "$3" fade 0 0.35 0.3 gain -5
    sox "$tmp/$1_a.wav" "$tmp/$1_b.wav" "$tmp/$1.wav"
    encode "$1"
}
star 3star_score_reached 784 1175
star 2star_score_reached 880 1319
star 1star_score_reached 988 1480

tone ingamestorystarts synth 0.5 sine 440-880 fade 0.1 0.5 0.3 gain -10
encode ingamestorystarts

tone fanfare_a synth 0.12 square 523 gain -6 lowpass 2500 gain -12
tone fanfare_b synth 0.12 square 659 gain -6 lowpass 2500 gain -12
tone fanfare_c synth 0.45 square 784 gain -6 lowpass 2500 fade 0 0.45 0.35 gain -12
sox "$tmp/fanfare_a.wav" "$tmp/fanfare_b.wav" "$tmp/fanfare_c.wav" "$tmp/level_done.wav"
encode level_done
