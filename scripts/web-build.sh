#!/usr/bin/env bash
# Builds the browser lesson into one folder, build-web/site/ (CMake preset web, Emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-web-deps.sh "$@"
# Debian's emcc runs its JavaScript tools with whichever node is on PATH; one that is not
# Debian's own does not look in Debian's module folder for acorn.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "web: $(pwd)/build-web/site"
