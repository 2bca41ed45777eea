#!/usr/bin/env bash
# make_inputs.sh DIR: draws the benchmark GIFs into DIR with ImageMagick and
# gifsicle. Files already in DIR are kept, so a folder can be reused.
#   a.gif     200 frames of 320x240, a moving sprite, one shared 256-colour palette
#   b.gif     1000 frames of 100x100, each with its own palette
#   b100.gif  the first 100 frames of b.gif
#   c.gif     a.gif after gifsicle -O3: small frames at offsets, with transparency
#   d.gif     300 frames of 640x480, as a.gif
#   small.gif the first 20 frames of a.gif
set -euo pipefail

dir=$1
mkdir -p "$dir"
cd "$dir"
im=convert-im6.q16
jobs=${BENCH_JOBS:-8}

# full_frames NAME WIDTH HEIGHT FRAMES RADIUS: a still background quantised
# to 255 colours plus the sprite's red, and a red disc moving over it. The
# frames are drawn in parallel parts that gifsicle then joins.
full_frames() {
  local name=$1 width=$2 height=$3 frames=$4 radius=$5
  [[ -s $name.gif ]] && return
  local work=parts-$name
  mkdir -p "$work"
  "$im" -size "${width}x${height}" -seed 7 plasma:fractal -blur 0x1 "$work/background.png"
  "$im" "$work/background.png" +dither -colors 255 -unique-colors \
    -size 1x1 xc:'#ff0000' +append "$work/palette.png"
  local per_part=$(((frames + jobs - 1) / jobs)) parts=()
  for ((first = 0; first < frames; first += per_part)); do
    local last=$((first + per_part < frames ? first + per_part : frames)) args=()
    for ((i = first; i < last; ++i)); do
      local x=$((radius + (i * 7) % (width - 2 * radius))) y=$((radius + (i * 3) % (height - 2 * radius)))
      args+=("(" "$work/background.png" -fill '#ff0000' -draw "circle $x,$y $((x + radius)),$y" ")")
    done
    "$im" -delay 4 "${args[@]}" +dither -remap "$work/palette.png" -loop 0 "$work/$first.gif" &
    parts+=("$work/$first.gif")
  done
  wait
  gifsicle --merge "${parts[@]}" -o "$name.gif"
  rm -rf "$work"
}

# own_palettes NAME SIDE FRAMES: every frame a different plasma, quantised on its own.
own_palettes() {
  local name=$1 side=$2 frames=$3
  [[ -s $name.gif ]] && return
  local work=parts-$name
  mkdir -p "$work"
  local per_part=$(((frames + jobs - 1) / jobs)) parts=()
  for ((first = 0; first < frames; first += per_part)); do
    local last=$((first + per_part < frames ? first + per_part : frames)) args=()
    for ((i = first; i < last; ++i)); do
      local hue=$(((i * 37) % 360))
      args+=("(" -size "${side}x${side}" -seed "$i"
        plasma:"hsl($hue,90%,50%)-hsl($(((hue + 120) % 360)),90%,40%)" +dither -colors 256 ")")
    done
    "$im" -delay 4 "${args[@]}" -loop 0 "$work/$first.gif" &
    parts+=("$work/$first.gif")
  done
  wait
  gifsicle --merge "${parts[@]}" -o "$name.gif"
  rm -rf "$work"
}

full_frames a 320 240 200 16
own_palettes b 100 1000
full_frames d 640 480 300 32
[[ -s c.gif ]] || gifsicle -O3 a.gif -o c.gif
[[ -s b100.gif ]] || gifsicle b.gif '#0-99' -o b100.gif
[[ -s small.gif ]] || gifsicle a.gif '#0-19' -o small.gif
