#!/usr/bin/env bash
# Builds only the program (no tests, benchmarks or GoogleTest), quietly, and starts it on its
# built-in document. Arguments are passed on (a colour scheme number, 0 to 18). The build's
# output goes to build/run-build.log, which a failure names.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
log="$build/run-build.log"
mkdir -p "$build"
: >"$log"
fail() {
  echo "scripts/run.sh: $1 failed; see $log" >&2
  exit 1
}
"$root/scripts/install-deps.sh" program >>"$log" || fail "installing the packages"
# A build/ made by scripts/build.sh keeps its tests and the web viewer; a new one gets only
# the program.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF -DNOLVEX_WEB=OFF >>"$log" 2>&1 ||
    fail "configuring the build"
fi
cmake --build "$build" --target nolvex -j "$(nproc)" >>"$log" 2>&1 || fail "building the program"
exec "$build/nolvex" "$@"
