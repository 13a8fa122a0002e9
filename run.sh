#!/usr/bin/env bash
# Builds the lesson alone (Release, into build/, no tests or benchmarks) and starts it; options
# are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run
exec build/similarity-lesson "$@"
