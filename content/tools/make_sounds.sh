#!/usr/bin/env bash
# Synthesises the demo's sounds and its music loops with sox and encodes them
# to Ogg Vorbis with oggenc (both from scripts/setup.sh). Writes
# content/sounds/*.ogg and content/music/*.ogg; run it again after a change
# here and commit what it made.
set -euo pipefail
content="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$content/sounds" "$content/music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() {  # name, then sox synth arguments and effects
    local name=$1
    shift
    sox -n -r 44100 -b 16 -c 1 "$tmp/$name.wav" "$@"
}

encode() {  # wav name, target path
    oggenc -Q -q 3 -o "$2" "$tmp/$1.wav"
}

# Button click: a short high blip.
tone click synth 0.04 sine 1500 fade 0 0.04 0.03 gain -3
# Pop: a quick rising sweep.
tone pop synth 0.08 sine 300-900 fade 0.005 0.08 0.05 gain -3
# Coin: two bright notes.
tone coin_a synth 0.07 sine 988 gain -4
tone coin_b synth 0.18 sine 1319 fade 0 0.18 0.15 gain -4
sox "$tmp/coin_a.wav" "$tmp/coin_b.wav" "$tmp/coin.wav"
# Angry patient: a low, buzzing grumble.
tone angry synth 0.3 sawtooth 180 tremolo 12 80 lowpass 1200 fade 0.01 0.3 0.1 gain -8

# The tray: a swish as a product is thrown, a clink as it lands, a soft
# falling blip as one is taken off, a low buzz when it is full.
tone food_to_tray synth 0.22 pinknoise highpass 1800 fade q 0.08 0.22 0.12 gain -14
tone food_on_tray synth 0.16 sine 2637 fade 0 0.16 0.15 gain -8
tone remove_item_from_tray synth 0.12 sine 900-400 fade 0 0.12 0.08 gain -6
tone tray_is_full synth 0.25 square 160 gain -12 tremolo 16 90 lowpass 1500 fade 0.01 0.25 0.1
# A product melting away: a gurgle of spilt water and a sad falling note.
tone pour_juice synth 0.6 brownnoise gain -6 tremolo 9 70 lowpass 900 fade 0.05 0.6 0.3
tone corra_negative_effect_customer synth 0.35 triangle 520-260 fade 0.01 0.35 0.2 gain -6

# The patients' mood: a chime for each heart gained, a sigh as a group
# grows annoyed, a grumble as it turns angry, a happy trill when cheered.
tone gain_a synth 0.09 sine 1047 fade 0 0.09 0.03 gain -7
tone gain_b synth 0.2 sine 1568 fade 0 0.2 0.17 gain -7
sox "$tmp/gain_a.wav" "$tmp/gain_b.wav" "$tmp/gain_1heart.wav"
tone customer_becomes_annoyed synth 0.4 triangle 440-330 tremolo 6 30 fade 0.02 0.4 0.2 gain -8
tone customer_becomes_angry synth 0.45 sawtooth 150-110 tremolo 14 80 lowpass 1000 fade 0.01 0.45 0.15 gain -8
tone happy_a synth 0.08 sine 784 gain -8
tone happy_b synth 0.08 sine 988 gain -8
tone happy_c synth 0.2 sine 1175 fade 0 0.2 0.16 gain -8
sox "$tmp/happy_a.wav" "$tmp/happy_b.wav" "$tmp/happy_c.wav" "$tmp/customer_happy.wav"
# The cleaner at work: a soft scrubbing that loops without a seam.
tone cleaning_loop synth 1.2 pinknoise bandpass 2400 1.2q tremolo 4 70 gain -20

for name in click pop coin angry food_to_tray food_on_tray remove_item_from_tray tray_is_full pour_juice \
    corra_negative_effect_customer gain_1heart customer_becomes_annoyed customer_becomes_angry customer_happy \
    cleaning_loop; do
    encode "$name" "$content/sounds/$name.ogg"
done

# Serving: the order balloon popping up over a group, the patients eating
# (a loop of soft munching, whole tremolo periods so that it repeats without
# a seam) and the coins of money and bonuses coming in, each a step higher
# so that the floaters of one payment climb.
tone balloon_pops_up synth 0.12 sine 520-1180 fade 0.005 0.12 0.06 gain -5
tone customer_eating_1_loop synth 1.2 brownnoise lowpass 700 tremolo 5 90 gain -10
for step in 1 2 3; do
    low=$((880 + 110 * step))
    tone "coin_${step}_a" synth 0.06 sine "$low" gain -5
    tone "coin_${step}_b" synth 0.16 sine $((low * 3 / 2)) fade 0 0.16 0.13 gain -5
    sox "$tmp/coin_${step}_a.wav" "$tmp/coin_${step}_b.wav" "$tmp/coin_${step}.wav"
done
for name in balloon_pops_up customer_eating_1_loop coin_1 coin_2 coin_3; do
    encode "$name" "$content/sounds/$name.ogg"
done

# Minigames: the frame popping up, a bandaid picked up and pressed on, a
# right and a wrong answer, and the two results (a rising and a falling run).
tone mini-game_pop-up synth 0.18 sine 400-1400 fade 0.005 0.18 0.08 gain -5
tone pick_up_bandaid synth 0.08 pinknoise highpass 2500 fade q 0.01 0.08 0.05 gain -12
tone place_bandaid synth 0.1 sine 700-350 fade 0 0.1 0.07 gain -6
tone minigame_correct synth 0.15 sine 1047 fade 0 0.15 0.1 gain -6
tone minigame_incorrect synth 0.25 square 180 gain -6 lowpass 1200 fade 0 0.25 0.15 gain -12
for note in 523 659 784 1047; do tone "won_$note" synth 0.1 sine "$note" fade 0 0.1 0.03 gain -6; done
sox "$tmp/won_523.wav" "$tmp/won_659.wav" "$tmp/won_784.wav" "$tmp/won_1047.wav" "$tmp/minigame_successful.wav"
for note in 523 440 349 262; do tone "lost_$note" synth 0.14 triangle "$note" fade 0 0.14 0.04 gain -6; done
sox "$tmp/lost_523.wav" "$tmp/lost_440.wav" "$tmp/lost_349.wav" "$tmp/lost_262.wav" "$tmp/minigame_unsuccessful.wav"
for name in mini-game_pop-up pick_up_bandaid place_bandaid minigame_correct minigame_incorrect minigame_successful \
    minigame_unsuccessful; do
    encode "$name" "$content/sounds/$name.ogg"
done

# The ultrasound's heartbeat: a low double thump.
tone beat_lub synth 0.09 sine 70 fade 0.005 0.09 0.06 gain -2
tone beat_dub synth 0.07 sine 58 fade 0.005 0.07 0.05 gain -4
tone beat_gap synth 0.06 sine 0 gain -90
sox "$tmp/beat_lub.wav" "$tmp/beat_gap.wav" "$tmp/beat_dub.wav" "$tmp/fetus_heartbeat.wav"
encode fetus_heartbeat "$content/sounds/fetus_heartbeat.ogg"

# Music loop: four plucked chords of two seconds each (C, A minor, F, G),
# stereo, eight seconds that loop without a seam.
chords=("C3 E3 G3 C4" "A2 E3 A3 C4" "F2 C3 F3 A3" "G2 D3 G3 B3")
parts=()
for i in "${!chords[@]}"; do
    read -r -a notes <<<"${chords[$i]}"
    args=()
    for note in "${notes[@]}"; do args+=(pluck "$note"); done
    sox -n -r 44100 -b 16 -c 4 "$tmp/notes$i.wav" synth 2 "${args[@]}"
    sox "$tmp/notes$i.wav" -c 2 "$tmp/chord$i.wav" remix 1,3 2,4 gain -9
    parts+=("$tmp/chord$i.wav")
done
sox "${parts[@]}" "$tmp/menu_loop.wav"
oggenc -Q -q 1 -o "$content/music/menu_loop.ogg" "$tmp/menu_loop.wav"

# The shift's display, its stories and its end: a chime for a star reached
# (brighter for the later stars), a soft rising sweep as a story starts and a
# short fanfare at the end of a shift. A star is two notes a fifth apart,
# higher for each star the game counts.
star() {  # name, low note, high note
    tone "$1_a" synth 0.09 sine "$2" gain -5
    tone "$1_b" synth 0.35 sine "$3" fade 0 0.35 0.3 gain -5
    sox "$tmp/$1_a.wav" "$tmp/$1_b.wav" "$tmp/$1.wav"
    encode "$1" "$content/sounds/$1.ogg"
}
star 3star_score_reached 784 1175
star 2star_score_reached 880 1319
star 1star_score_reached 988 1480

tone ingamestorystarts synth 0.5 sine 440-880 fade 0.1 0.5 0.3 gain -10
encode ingamestorystarts "$content/sounds/ingamestorystarts.ogg"

tone fanfare_a synth 0.12 square 523 gain -6 lowpass 2500 gain -12
tone fanfare_b synth 0.12 square 659 gain -6 lowpass 2500 gain -12
tone fanfare_c synth 0.45 square 784 gain -6 lowpass 2500 fade 0 0.45 0.35 gain -12
sox "$tmp/fanfare_a.wav" "$tmp/fanfare_b.wav" "$tmp/fanfare_c.wav" "$tmp/level_done.wav"
encode level_done "$content/sounds/level_done.ogg"

# The cards around a shift: the closing jingle (three falling chimes), a
# low falling pair when a shift is lost, a rattle of coins as the count
# ends, a squeak for the found mouse and a bright arpeggio for a trophy.
tone day_end_a synth 0.18 sine 1319 fade 0 0.18 0.12 gain -6
tone day_end_b synth 0.18 sine 1047 fade 0 0.18 0.12 gain -6
tone day_end_c synth 0.6 sine 784 fade 0 0.6 0.5 gain -6
sox "$tmp/day_end_a.wav" "$tmp/day_end_b.wav" "$tmp/day_end_c.wav" "$tmp/day_end.wav"
encode day_end "$content/sounds/day_end.ogg"
tone level_failed_a synth 0.2 triangle 392 gain -6
tone level_failed_b synth 0.5 triangle 294 fade 0 0.5 0.4 gain -6
sox "$tmp/level_failed_a.wav" "$tmp/level_failed_b.wav" "$tmp/level_failed.wav"
encode level_failed "$content/sounds/level_failed.ogg"
tone money_count_a synth 0.05 sine 1760 gain -8
tone money_count_b synth 0.05 sine 2093 gain -8
sox "$tmp/money_count_a.wav" "$tmp/money_count_b.wav" "$tmp/money_count_a.wav" "$tmp/money_count_b.wav" \
    "$tmp/money_count.wav" fade 0 0.2 0.08
encode money_count "$content/sounds/money_count.ogg"
tone mouse_found synth 0.12 sine 2400-3200 fade 0.005 0.12 0.06 gain -9
encode mouse_found "$content/sounds/mouse_found.ogg"
for note in 784 988 1175 1568; do tone "trophy_$note" synth 0.09 sine "$note" gain -7; done
tone trophy_tail synth 0.4 sine 1568 fade 0 0.4 0.35 gain -7
sox "$tmp/trophy_784.wav" "$tmp/trophy_988.wav" "$tmp/trophy_1175.wav" "$tmp/trophy_1568.wav" "$tmp/trophy_tail.wav" \
    "$tmp/trophy_unlocked.wav"
encode trophy_unlocked "$content/sounds/trophy_unlocked.ogg"
# The trophy room: a bright two-note chime as the room opens and as each new
# trophy appears on its shelf.
tone trophy_popup_a synth 0.06 sine 1319 gain -8
tone trophy_popup_b synth 0.25 sine 2093 fade 0 0.25 0.2 gain -8
# The shop: a coin lands on the bought upgrade's tag, a bright rising
# three-note chime over a short shimmer.
for note in 1047 1319 1568; do tone "buy_$note" synth 0.08 sine "$note" gain -8; done
tone buy_shimmer synth 0.35 sine 2093 tremolo 18 60 fade 0 0.35 0.3 gain -12
sox "$tmp/buy_1047.wav" "$tmp/buy_1319.wav" "$tmp/buy_1568.wav" "$tmp/buy_shimmer.wav" "$tmp/buy_an_upgrade.wav"
encode buy_an_upgrade "$content/sounds/buy_an_upgrade.ogg"
sox "$tmp/trophy_popup_a.wav" "$tmp/trophy_popup_b.wav" "$tmp/trophy_popup.wav"
encode trophy_popup "$content/sounds/trophy_popup.ogg"
# The decoration book: a paper rustle as a page turns, and a warm two-note
# chime as a bought decoration joins the room.
tone meta_turn_page synth 0.3 pinknoise highpass 1200 lowpass 6000 fade q 0.02 0.3 0.22 gain -14
encode meta_turn_page "$content/sounds/meta_turn_page.ogg"
tone meta_added_a synth 0.1 sine 880 gain -8
tone meta_added_b synth 0.35 sine 1319 fade 0 0.35 0.28 gain -8
sox "$tmp/meta_added_a.wav" "$tmp/meta_added_b.wav" "$tmp/meta_added.wav"
encode meta_added "$content/sounds/meta_added.ogg"
# A padlock springing open in the book: a metal click, then a bright rising
# pair of notes.
tone meta_unlock_click synth 0.05 square 1800 fade 0 0.05 0.04 gain -12
tone meta_unlock_a synth 0.1 sine 1047 gain -8
tone meta_unlock_b synth 0.3 sine 1568 fade 0 0.3 0.24 gain -8
sox "$tmp/meta_unlock_click.wav" "$tmp/meta_unlock_a.wav" "$tmp/meta_unlock_b.wav" "$tmp/meta_unlock_object.wav"
encode meta_unlock_object "$content/sounds/meta_unlock_object.ogg"
# Before a shift: the product panel slides in with a soft rising swish and a
# bright tap; a choice put to use plays three rising notes.
tone swish synth 0.25 pinknoise highpass 1200 fade q 0.1 0.25 0.12 gain -14
tone tap synth 0.08 sine 1760 fade 0 0.08 0.07 gain -8
sox -m "$tmp/swish.wav" "$tmp/tap.wav" "$tmp/rest_6_grab_present.wav"
encode rest_6_grab_present "$content/sounds/rest_6_grab_present.ogg"
tone up_a synth 0.09 sine 784 gain -6
tone up_b synth 0.09 sine 988 gain -6
tone up_c synth 0.22 sine 1319 fade 0 0.22 0.18 gain -6
sox "$tmp/up_a.wav" "$tmp/up_b.wav" "$tmp/up_c.wav" "$tmp/map_unlock_days.wav"
encode map_unlock_days "$content/sounds/map_unlock_days.ogg"
# A photo moment: a soft shimmer that loops without a seam, and the camera's
# click with a short bright burst of noise.
tone for_memories_sparkles_loop synth 2.0 sine 2093 sine 2637 tremolo 7 60 gain -22
encode for_memories_sparkles_loop "$content/sounds/for_memories_sparkles_loop.ogg"
tone shutter synth 0.03 square 900 gain -10
tone flash synth 0.2 whitenoise highpass 3000 fade 0 0.2 0.18 gain -16
sox "$tmp/shutter.wav" "$tmp/flash.wav" "$tmp/for_memories_photoflash.wav"
encode for_memories_photoflash "$content/sounds/for_memories_photoflash.ogg"

# The ward's sliding doors: a soft rising hiss as they open, a falling one
# and a light thud as they close.
tone lab_door_open synth 0.45 pinknoise gain -16 highpass 900 lowpass 4000 fade q 0.15 0.45 0.2
tone door_hiss synth 0.35 pinknoise highpass 700 lowpass 3000 fade q 0.05 0.35 0.25 gain -16
tone door_thud synth 0.1 sine 110-70 fade 0 0.1 0.08 gain -8
sox "$tmp/door_hiss.wav" "$tmp/door_thud.wav" "$tmp/lab_door_close.wav"
# A pen scratching over a clipboard while notes are taken.
tone take_notes synth 0.6 whitenoise bandpass 3500 0.8q tremolo 11 90 fade 0.02 0.6 0.1 gain -18
for name in lab_door_open lab_door_close take_notes; do
    encode "$name" "$content/sounds/$name.ogg"
done

# The game's dialogs: a soft rising whoosh with a bright ping as one pops in,
# a short falling breath as one fades out.
tone dialog_whoosh synth 0.18 pinknoise highpass 900 lowpass 5000 fade q 0.12 0.18 0.06 gain -18
tone dialog_ping synth 0.18 sine 880-1320 fade 0.005 0.18 0.14 gain -10
sox -m "$tmp/dialog_whoosh.wav" "$tmp/dialog_ping.wav" "$tmp/dialog_show.wav"
tone dialog_hide synth 0.16 sine 900-420 fade 0 0.16 0.12 gain -12
for name in dialog_show dialog_hide; do
    encode "$name" "$content/sounds/$name.ogg"
done

# The shift's music in two moods, each a stereo loop that repeats without a
# seam (whole bars, every note ending inside its bar). Calm: slow plucked
# chords of C, A minor, F and G, two seconds each, over a soft low drone.
# Tense: the same length in A minor, a pulse of short low notes four to a
# second under chords of A minor, F, D minor and E.
loop() {  # name, seconds per chord, notes per pulse bar ("" for none), then the chords
    local name=$1 bar=$2 pulse=$3
    shift 3
    local parts=() i=0
    for chord in "$@"; do
        read -r -a notes <<<"$chord"
        local args=()
        for note in "${notes[@]}"; do args+=(pluck "$note"); done
        sox -n -r 44100 -b 16 -c 4 "$tmp/${name}_n$i.wav" synth "$bar" "${args[@]}"
        sox "$tmp/${name}_n$i.wav" -c 2 "$tmp/${name}_c$i.wav" remix 1,3 2,4 gain -9
        if [ -n "$pulse" ]; then
            # The chord's root an octave down, as short notes of equal length.
            local beat steps=() k
            beat=$(echo "$bar / $pulse" | bc -l)
            for ((k = 0; k < pulse; k++)); do
                sox -n -r 44100 -b 16 -c 2 "$tmp/${name}_b$i$k.wav" synth "$beat" square "${notes[0]}" gain -22 \
                    lowpass 500 fade 0 "$beat" "$(echo "$beat * 0.6" | bc -l)"
                steps+=("$tmp/${name}_b$i$k.wav")
            done
            sox "${steps[@]}" "$tmp/${name}_p$i.wav"
            sox -m "$tmp/${name}_c$i.wav" "$tmp/${name}_p$i.wav" "$tmp/${name}_m$i.wav"
            mv "$tmp/${name}_m$i.wav" "$tmp/${name}_c$i.wav"
        fi
        parts+=("$tmp/${name}_c$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$tmp/$name.wav"
}
loop calm_loop 2 "" "C3 E3 G3 C4" "A2 E3 A3 C4" "F2 C3 F3 A3" "G2 D3 G3 B3"
sox -n -r 44100 -b 16 -c 2 "$tmp/calm_drone.wav" synth 8 sine C2 sine G2 tremolo 0.25 40 gain -26
sox -m "$tmp/calm_loop.wav" "$tmp/calm_drone.wav" "$tmp/calm_loop_mixed.wav"
oggenc -Q -q 1 -o "$content/music/calm_loop.ogg" "$tmp/calm_loop_mixed.wav"
loop tense_loop 2 8 "A2 C3 E3 A3" "F2 A2 C3 F3" "D2 F2 A2 D3" "E2 G#2 B2 E3"
oggenc -Q -q 1 -o "$content/music/tense_loop.ogg" "$tmp/tense_loop.wav"

# The story's cut-scenes: a gentle loop in D, plucked chords of D, B minor,
# G and A over a soft high shimmer, eight seconds that repeat without a seam.
loop story_loop 2 "" "D3 F#3 A3 D4" "B2 F#3 B3 D4" "G2 D3 G3 B3" "A2 E3 A3 C#4"
sox -n -r 44100 -b 16 -c 2 "$tmp/story_shimmer.wav" synth 8 sine D5 sine A5 tremolo 0.5 60 gain -30
sox -m "$tmp/story_loop.wav" "$tmp/story_shimmer.wav" "$tmp/story_loop_mixed.wav"
oggenc -Q -q 1 -o "$content/music/story_loop.ogg" "$tmp/story_loop_mixed.wav"

# The episode map: a bright loop in G, plucked chords of G, E minor, C and D
# over a soft bell line, eight seconds that repeat without a seam; the
# second episode's room gets its own in F, warmer and lower.
loop map_loop 2 "" "G2 D3 G3 B3" "E2 B2 E3 G3" "C3 G3 C4 E4" "D3 A3 D4 F#4"
sox -n -r 44100 -b 16 -c 2 "$tmp/map_bells.wav" synth 8 sine G5 sine D6 tremolo 1 80 gain -32
sox -m "$tmp/map_loop.wav" "$tmp/map_bells.wav" "$tmp/map_loop_mixed.wav"
oggenc -Q -q 1 -o "$content/music/map_loop.ogg" "$tmp/map_loop_mixed.wav"
loop map_room2_loop 2 "" "F2 C3 F3 A3" "D2 A2 D3 F3" "A#2 F3 A#3 D4" "C3 G3 C4 E4"
sox -n -r 44100 -b 16 -c 2 "$tmp/map_room2_drone.wav" synth 8 sine F2 sine C3 tremolo 0.25 40 gain -28
sox -m "$tmp/map_room2_loop.wav" "$tmp/map_room2_drone.wav" "$tmp/map_room2_loop_mixed.wav"
oggenc -Q -q 1 -o "$content/music/map_room2_loop.ogg" "$tmp/map_room2_loop_mixed.wav"

# The laser head locking onto a tattoo: a short rising zap.
tone tap_laser synth 0.12 square 900-2400 gain -14 lowpass 3000 fade 0 0.12 0.06
encode tap_laser "$content/sounds/tap_laser.ogg"
# The serum game: a vial shaken, two glassy clinks over a short slosh.
tone shake_clink_a synth 0.06 sine 2349 fade 0 0.06 0.05 gain -10
tone shake_clink_b synth 0.08 sine 2793 fade 0 0.08 0.07 gain -11
tone shake_slosh synth 0.22 brownnoise tremolo 18 80 lowpass 1400 fade q 0.02 0.22 0.1 gain -10
sox "$tmp/shake_clink_a.wav" "$tmp/shake_clink_b.wav" "$tmp/shake_clinks.wav"
sox -m "$tmp/shake_slosh.wav" "$tmp/shake_clinks.wav" "$tmp/shake_vials.wav"
encode shake_vials "$content/sounds/shake_vials.ogg"
# The X-ray game: a dry knock as a bone is picked up, a firm click as it is
# set; the Yoga game: a soft whoosh as a body part moves to its next pose.
tone pick_up_bone synth 0.07 square 320 lowpass 1800 fade 0 0.07 0.05 gain -10
tone place_bone synth 0.12 sine 1200-500 fade 0 0.12 0.08 gain -5
tone yoga_position synth 0.22 pinknoise bandpass 900 2q fade q 0.05 0.22 0.12 gain -10
for name in pick_up_bone place_bone yoga_position; do
    encode "$name" "$content/sounds/$name.ogg"
done
# The blood pressure game: a squeeze of the pump's bulb, the gauge's short
# twitch and the cuff's long sigh as it lets go; the listening game: the
# stethoscope's soft rustle.
tone pump_pressed synth 0.18 brownnoise lowpass 900 fade q 0.02 0.18 0.1 gain -4
tone needle_twitch synth 0.06 square 900 fade 0 0.06 0.04 gain -14
tone pressure_release synth 1.6 pinknoise gain -16 highpass 1500 lowpass 5000 fade q 0.1 1.6 1.2
tone stethescope_noise synth 0.5 brownnoise lowpass 400 tremolo 6 60 fade q 0.05 0.5 0.25 gain -4
for name in pump_pressed needle_twitch pressure_release stethescope_noise; do
    encode "$name" "$content/sounds/$name.ogg"
done

# The side menu: a soft falling pair of notes as it pauses the game, a rising
# pair as it lets the game go on. They are recorded at their own rates (the
# lower for pause) so that a test tells them apart by the rate they play at.
sox -n -r 22050 -b 16 -c 1 "$tmp/pause_a.wav" synth 0.09 sine 784 fade 0 0.09 0.02 gain -6
sox -n -r 22050 -b 16 -c 1 "$tmp/pause_b.wav" synth 0.2 sine 523 fade 0 0.2 0.16 gain -6
sox "$tmp/pause_a.wav" "$tmp/pause_b.wav" "$tmp/pause.wav"
sox -n -r 32000 -b 16 -c 1 "$tmp/unpause_a.wav" synth 0.09 sine 523 fade 0 0.09 0.02 gain -6
sox -n -r 32000 -b 16 -c 1 "$tmp/unpause_b.wav" synth 0.2 sine 784 fade 0 0.2 0.16 gain -6
sox "$tmp/unpause_a.wav" "$tmp/unpause_b.wav" "$tmp/unpause.wav"
# The sound slider's clicks, higher the louder it is set: slider_1 to slider_3.
tone slider_1 synth 0.05 sine 660 fade 0 0.05 0.04 gain -6
tone slider_2 synth 0.05 sine 880 fade 0 0.05 0.04 gain -6
tone slider_3 synth 0.05 sine 1175 fade 0 0.05 0.04 gain -6
for name in pause unpause slider_1 slider_2 slider_3; do
    encode "$name" "$content/sounds/$name.ogg"
done
