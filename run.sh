#!/usr/bin/env bash
# Builds the lesson (Release, into build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/similarity-lesson
