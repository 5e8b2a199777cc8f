#!/usr/bin/env bash
# Renders canal.pov and turns it into the start-up picture canal.jpg
# (1135 x 660).  The render takes a minute or two on two cores.
#
#   assets/make-photo.sh           full quality (radiosity, anti-aliasing)
#   FAST=1 assets/make-photo.sh    quick preview without radiosity
#
# Needs povray and ImageMagick: scripts/install-deps.sh assets
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
width=1135
height=660
target_bytes=${TARGET_BYTES:-84000}   # about what the window loads quickly

# A bare `convert` on PATH is not always ImageMagick's.
if command -v magick >/dev/null 2>&1; then
  im=(magick)
elif [[ -x /usr/bin/convert ]]; then
  im=(/usr/bin/convert)
else
  echo "make-photo: ImageMagick not found (scripts/install-deps.sh assets)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

opts=(+W$width +H$height +A0.1 +R3 +AM2 -D +WT2 +FN16)
if [[ ${FAST:-0} == 1 ]]; then
  opts+=(Declare=Fast=1)
fi
# povray may only write below the current directory or /tmp.
(cd "$work" && povray -i"$here/canal.pov" -o"$work/render.png" "${opts[@]}" \
   >"$work/povray.log" 2>&1) || { tail -n 30 "$work/povray.log" >&2; exit 1; }

# Camera-like finish: a gentle S-curve, a touch more colour, slight lens
# softness, a soft vignette and a little sensor grain.
"${im[@]}" "$work/render.png" -depth 16 \
  -sigmoidal-contrast 3.2,45% \
  -modulate 100,103,100 \
  -gaussian-blur 0x0.45 \
  \( -size ${width}x${height} radial-gradient:'gray(100%)'-'gray(72%)' \
     -resize 125%x135% -gravity center -crop ${width}x${height}+0+0 +repage \) \
  -compose multiply -composite \
  -seed 7 -attenuate 0.2 +noise Gaussian \
  -depth 8 "$work/graded.png"

# Pick the JPEG quality whose file size comes closest to the target.
best=""; best_diff=""
for q in 68 70 72 74 76 78 80 82 84 86 88; do
  "${im[@]}" "$work/graded.png" -strip -sampling-factor 2x2 -interlace none \
    -quality $q "$work/q$q.jpg"
  size=$(stat -c %s "$work/q$q.jpg")
  diff=$(( size > target_bytes ? size - target_bytes : target_bytes - size ))
  if [[ -z $best_diff || $diff -lt $best_diff ]]; then
    best=$q; best_diff=$diff
  fi
done
cp "$work/q$best.jpg" "$here/canal.jpg"
echo "make-photo: wrote canal.jpg (quality $best, $(stat -c %s "$here/canal.jpg") bytes)"
