#!/usr/bin/env bash
# The threaded parts under ThreadSanitizer: the cloud client's and the cloud-bound dataset's
# asynchronous calls and the main-thread hand-over. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVERY_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$(nproc)" --target cloud_tests dataset_tests host_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/tests/framework/cloud/cloud_tests
build-tsan/tests/framework/cloud/dataset/dataset_tests
build-tsan/tests/service/host/host_tests
