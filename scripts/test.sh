#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short fixed run of each fuzz target over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
fuzz_runs=${VELMORA_FUZZ_RUNS:-30000}
# a rebuild of unchanged files comes from ccache when it is there
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON "${launcher[@]}"
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON "${launcher[@]}"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== fuzz targets, $fuzz_runs runs each"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF "${launcher[@]}"
cmake --build build-fuzz --target fuzz_leading_number fuzz_compute fuzz_case_json fuzz_surveyed fuzz_profile \
  fuzz_reach
# each target with the longest input it is given: a reach file needs room
# for two sections and a profile
for run in leading_number:256 compute:256 case_json:256 surveyed:256 profile:256 reach:1024; do
  target=${run%:*}
  work=$(mktemp -d)
  build-fuzz/tests/fuzz/fuzz_$target -runs="$fuzz_runs" -timeout=1 -max_len="${run#*:}" -seed=1 \
    -artifact_prefix="$work/" "$work" "tests/fuzz/corpus/$target"
  rm -rf "$work"
done
echo "== all tests passed"
