#!/usr/bin/env bash
# Sets up a fresh machine, builds everything, runs every test and then every benchmark once
# at its small size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# Tests labelled "aberto" show faults still open (they fail by name); `ctest -L aberto` runs them.
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE '^(bench|aberto)$' "$@"
# Then every benchmark once at its small size, so that one that no longer runs fails the run.
ctest --test-dir build --output-on-failure -L bench "$@"
# Last, the threaded parts again under ThreadSanitizer, and the parts that free what they run
# on under AddressSanitizer.
bash scripts/tsan.sh
bash scripts/asan.sh
