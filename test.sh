#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless.
# With CI=true the suite then runs a second time in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors, no benchmarks) in build-sanitize.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages

export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")

if [ "${CI:-}" = "true" ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DC_TAMRIK_SANITIZE=ON -DC_TAMRIK_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$(nproc)"

  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
  (cd build-sanitize && ctest --output-on-failure -j"$(nproc)" --timeout 600)
fi
