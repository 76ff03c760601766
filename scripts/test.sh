#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test.
#   scripts/test.sh             the native build
#   scripts/test.sh sanitize    the address and undefined-behaviour sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-native}
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
