#!/bin/sh
# Checks that includes run down the layers, then builds Ostravel twice, as released and under
# AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors, and runs the whole test
# suite on each build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/check-layers.sh
sh scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAVEL_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTRAVEL_SANITIZE=ON \
    -DOSTRAVEL_WERROR=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")
