#!/usr/bin/env bash
# Installs what is missing, builds Release, puts a demo database beside the
# program when there is none, and starts c_tamrik with the given role.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target c_tamrik c_tamrik-cli

if [ ! -f build/bin/c_tamrik.db ]; then
  build/bin/c_tamrik-cli init-db build/bin/c_tamrik.db --demo
fi
if [ -f templates/c_tamrik.fr3 ] && [ ! -f build/bin/c_tamrik.fr3 ]; then
  cp templates/c_tamrik.fr3 build/bin/c_tamrik.fr3
fi

exec build/bin/c_tamrik "$@"
