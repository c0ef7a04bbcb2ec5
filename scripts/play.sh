#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go
# to the game (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/stillfire "$@"
