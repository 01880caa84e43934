#!/usr/bin/env bash
# Configures and builds the one clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# that serves both the sanitized test suite (scripts/test-sanitize.sh) and the libFuzzer targets
# (scripts/fuzz.sh): every file is also compiled with -fsanitize=fuzzer-no-link, so the fuzz
# targets link the very libraries the tests run, and the whole project is built once for both.
# Usage: scripts/sanitized-build.sh <build-folder> [target ...]   (no target: everything)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: sanitized-build.sh <build-folder> [target ...]}"
shift
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# Every finding stops the process (-fno-sanitize-recover), so a crash, a read past a buffer and
# undefined behaviour all end a test or a fuzz run. The coverage instrumentation costs the
# sanitized suite little next to ASan, and spares a third build of the whole project for the fuzzers.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 keeps the suite quick; line tables alone are enough for the stack traces and keep the
# objects small; assertions stay on (no NDEBUG).

# A folder an older build configured with another compiler is configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DKESTREL_FUZZ=ON >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
