#!/usr/bin/env bash
# Builds everything and runs every test headless: the Release suite, then the lesson and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The sanitizer preset picks the lesson and window tests by label and stops at the first
# report (see CMakePresets.json). A label list that CMake splits silently would drop a whole
# suite, so both must be there before they run.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
for label in lesson window; do
    count=$(ctest --preset sanitize -N -L "^${label}\$" | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
        echo "test.sh: the sanitizer run has no $label tests" >&2
        exit 1
    fi
done
ctest --preset sanitize -j "$jobs"
