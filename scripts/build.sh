#!/usr/bin/env bash
# Configures and builds everything: into build/ at the project's root, or with "sanitize"
# into build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer. Further
# arguments are CMake options (-DNOLVEX_WERROR=ON), kept by the build for later runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
# The plain build also makes the viewers for the other machines and the web viewer; the
# sanitizer build leaves them to it (it checks the same code natively).
options=(-DBUILD_TESTING=ON -DNOLVEX_CROSS_VIEWERS=ON -DNOLVEX_WEB=ON)
if [ "${1:-}" = sanitize ]; then
  shift
  build="$root/build-sanitize"
  options=(-DBUILD_TESTING=ON -DNOLVEX_SANITIZE=ON -DNOLVEX_CROSS_VIEWERS=OFF -DNOLVEX_WEB=OFF)
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" "${options[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
