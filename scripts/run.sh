#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
exec build/ui/velmora "$@"
