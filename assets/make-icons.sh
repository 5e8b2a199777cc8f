#!/usr/bin/env bash
# Renders the application icon velmora.svg to the PNG sizes the desktop
# wants (icons/velmora-48.png, -32.png, -16.png).
# Needs rsvg-convert: scripts/install-deps.sh assets
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/icons"
for size in 48 32 16; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "$here/icons/velmora-$size.png" "$here/velmora.svg"
done
echo "make-icons: wrote icons/velmora-{48,32,16}.png"
