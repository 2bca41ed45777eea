#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pellimo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target pellimo
exec ./build/pellimo
