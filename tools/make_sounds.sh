#!/usr/bin/env bash
# Synthesises the game's sound effects and music with sox into
# assets/sounds/effects and assets/sounds/music (ogg vorbis, mono, small).
# Effects are named by the keys the game plays ("ui_click", "win_round" ...;
# ui_click has variants). Music is three short tracks of chords and
# arpeggios. Running it again rewrites the same files.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
effects="$root/assets/sounds/effects"
music="$root/assets/sounds/music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$effects" "$music"

rate=44100
# Notes as semitones from A4 ("%n" in sox): C4 = -9.
declare -A semis=([C]=-9 [D]=-7 [E]=-5 [F]=-4 [G]=-2 [A]=0 [B]=2)
note() {  # note NAME OCTAVE -> "%semitones"
  local n=${semis[$1]} octave=$2
  echo "%$((n + (octave - 4) * 12))"
}

tone() {  # tone OUT SECONDS WAVE FREQ [effects...]
  local out=$1 len=$2 wave=$3 freq=$4
  shift 4
  sox -q -n -r $rate -c 1 -b 16 "$out" synth "$len" "$wave" "$freq" "$@"
}

ogg() {  # ogg IN OUT: normalise a little below full scale and encode
  sox -q "$1" -C 3 "$2" gain -n -3
}

# --- effects -----------------------------------------------------------------
tone "$work/c1.wav" 0.05 sine 1300 fade q 0.002 0.05 0.045
ogg "$work/c1.wav" "$effects/ui_click.ogg"
tone "$work/c2.wav" 0.05 sine 1000 fade q 0.002 0.05 0.045
ogg "$work/c2.wav" "$effects/ui_click_2.ogg"
tone "$work/c3.wav" 0.045 triangle 1600 fade q 0.002 0.045 0.04
ogg "$work/c3.wav" "$effects/ui_click_3.ogg"

tone "$work/key.wav" 0.035 square 650 gain -8 lowpass 2500 fade q 0.001 0.035 0.03
ogg "$work/key.wav" "$effects/key_click.ogg"

sequence() {  # sequence OUT SECONDS_PER_NOTE WAVE NOTE... (name+octave, e.g. C5)
  local out=$1 len=$2 wave=$3 parts=()
  shift 3
  local i=0
  for n in "$@"; do
    tone "$work/seq_$i.wav" "$len" "$wave" "$(note "${n:0:1}" "${n:1}")" fade q 0.005 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.6 }')"
    parts+=("$work/seq_$i.wav")
    i=$((i + 1))
  done
  sox -q "${parts[@]}" "$out"
}

sequence "$work/win.wav" 0.11 pluck C5 E5 G5 C6
sox -q "$work/win.wav" "$work/win_tail.wav" pad 0 0.4 reverb 40
ogg "$work/win_tail.wav" "$effects/win_round.ogg"

sequence "$work/lose.wav" 0.22 sine G4 E4 C4
sox -q "$work/lose.wav" "$work/lose_tail.wav" tremolo 6 40 pad 0 0.3 reverb 30
ogg "$work/lose_tail.wav" "$effects/lose_round.ogg"

sequence "$work/coins.wav" 0.06 pluck E6 G6 B6 E7 G6 B6 E7 B6
sox -q -n -r $rate -c 1 -b 16 "$work/burst.wav" synth 0.25 pinknoise fade q 0.005 0.25 0.2 highpass 3000 gain -12
sox -q -m "$work/coins.wav" "$work/burst.wav" "$work/coin_mix.wav" pad 0 0.2 reverb 30
ogg "$work/coin_mix.wav" "$effects/coin_explosion.ogg"

sequence "$work/buy.wav" 0.12 pluck B5 E6
sox -q "$work/buy.wav" "$work/buy_tail.wav" pad 0 0.5 reverb 50
ogg "$work/buy_tail.wav" "$effects/purchase_sound.ogg"

sequence "$work/add.wav" 0.05 sine C6 E6 G6
ogg "$work/add.wav" "$effects/add_coins.ogg"
sequence "$work/remove.wav" 0.05 sine G5 E5 C5
ogg "$work/remove.wav" "$effects/remove_coins.ogg"

# --- music -------------------------------------------------------------------
chord_segment() {  # chord_segment OUT SECONDS ROOT THIRD FIFTH (name+octave each)
  local out=$1 len=$2 pads=() arps=()
  shift 2
  local notes=("$@") i=0
  for n in "${notes[@]}"; do
    tone "$work/pad_$i.wav" "$len" sine "$(note "${n:0:1}" "${n:1}")" fade t 0.4 "$len" 0.6 gain -14
    pads+=("$work/pad_$i.wav")
    i=$((i + 1))
  done
  # An arpeggio an octave up: eight notes over the chord.
  local step
  step=$(awk -v l="$len" 'BEGIN { print l / 8 }')
  for j in 0 1 2 1 0 1 2 1; do
    local n=${notes[$j]}
    local up=$(( ${n:1} + 1 ))
    tone "$work/arp_${#arps[@]}.wav" "$step" pluck "$(note "${n:0:1}" "$up")" fade q 0.005 "$step" 0.1 gain -6
    arps+=("$work/arp_${#arps[@]}.wav")
  done
  sox -q "${arps[@]}" "$work/arp_line.wav"
  sox -q -m "${pads[@]}" "$work/arp_line.wav" "$out"
}

track() {  # track OUT SECONDS_PER_CHORD CHORD... (chords as "C3 E3 G3")
  local out=$1 len=$2 parts=() k=0
  shift 2
  for chord in "$@"; do
    # shellcheck disable=SC2086
    chord_segment "$work/seg_$k.wav" "$len" $chord
    parts+=("$work/seg_$k.wav")
    k=$((k + 1))
  done
  # The fade comes before the reverb: after it sox no longer knows the
  # length, and a fade "to the end" would cut the track short.
  sox -q "${parts[@]}" "$work/track.wav" fade t 1 0 2 reverb 50
  sox -q "$work/track.wav" -C 1 "$out" gain -n -4
}

# Three progressions in C major's family, each played twice: 40 s, 36 s, 48 s.
track "$music/morning_tiles.ogg" 5 "C3 E3 G3" "G2 B2 D3" "A2 C3 E3" "F2 A2 C3" "C3 E3 G3" "G2 B2 D3" "A2 C3 E3" "F2 A2 C3"
track "$music/quiet_letters.ogg" 4.5 "E3 G3 B3" "C3 E3 G3" "G2 B2 D3" "D3 F3 A3" "E3 G3 B3" "C3 E3 G3" "G2 B2 D3" "D3 F3 A3"
track "$music/evening_streak.ogg" 6 "F2 A2 C3" "A2 C3 E3" "B2 D3 F3" "C3 E3 G3" "F2 A2 C3" "A2 C3 E3" "B2 D3 F3" "C3 E3 G3"

echo "Sounds written to $effects and $music"
