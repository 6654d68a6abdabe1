#!/usr/bin/env bash
# The cloud client's, the cloud-bound dataset's and the HTTP layer's tests under
# AddressSanitizer: a completion or a load event that frees what it runs on, a reply decoded as
# its bytes arrive. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables only: the objects stay small, the reports still name file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVERY_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer -g1 -O1" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address
cmake --build build-asan -j"$(nproc)" --target cloud_tests dataset_tests http_tests
export ASAN_OPTIONS="halt_on_error=1 abort_on_error=1 detect_leaks=1"
build-asan/tests/framework/cloud/cloud_tests
build-asan/tests/framework/cloud/dataset/dataset_tests
build-asan/tests/standin/http_tests
