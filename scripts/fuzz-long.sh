#!/usr/bin/env bash
# Longer fuzzing runs than the test command's: each target for SECONDS
# (default 600), growing a working corpus under build-fuzz/corpus/ that is
# seeded from tests/fuzz/corpus. Findings land in build-fuzz/findings/.
#
#   scripts/fuzz-long.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
scripts/install-deps.sh test
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF
cmake --build build-fuzz --target fuzz_leading_number fuzz_compute fuzz_case_json
mkdir -p build-fuzz/findings
for target in leading_number compute case_json; do
  mkdir -p "build-fuzz/corpus/$target"
  build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=1 -max_len=256 \
    -artifact_prefix=build-fuzz/findings/ "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target"
done
