#!/usr/bin/env bash
# Pictures of the main window for the documentation: at start, with a
# trapezoidal channel computed, and with the instructions shown. Runs the
# window under a virtual X server and saves the PNGs.
#
#   scripts/screenshot.sh [BUILD_DIR [OUTPUT_DIR]]
#
# BUILD_DIR defaults to build-ui, OUTPUT_DIR to docs/screenshots. Builds the
# picture-taker if needed; needs xvfb (scripts/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-ui}
out=${2:-$root/docs/screenshots}

if [[ ! -f $build/build.ninja && ! -f $build/Makefile ]]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target velmora_shots

mkdir -p "$out"
# No locale-dependent fallbacks: the window asks for its fonts by name.
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 800x600x24" "$build/tests/ui/velmora_shots" "$out"
