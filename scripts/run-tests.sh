#!/bin/sh
# Checks that includes run down the layers, then builds Ostravel twice, as released and under
# AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors, and runs the whole test
# suite on each build; last, the tests of the code that runs on several threads (the file
# pipeline, Start Wrapping, ostravel-wrap) under ThreadSanitizer.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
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

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_WERROR=ON \
    -DOSTRAVEL_HARDENING=OFF -DOSTRAVEL_MAN_PAGES=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j "$jobs" --target tst_filepipeline tst_startwrapping tst_wrapcommand tst_orderedjobs \
    ostravel-wrap
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
    ctest --output-on-failure -j "$jobs" -R "^(tst_filepipeline|tst_startwrapping|tst_wrapcommand|tst_orderedjobs)$")
