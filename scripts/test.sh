#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in build/, or with "sanitize" in
# build-sanitize/, where any fault the sanitizers see fails the test. Further arguments are
# CMake options, as for scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
[ "${1:-}" = sanitize ] && build="$root/build-sanitize"
"$root/scripts/build.sh" "$@"
cd "$build"
# Undefined behaviour is reported with the calls that led to it, as AddressSanitizer reports.
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
ctest --output-on-failure -j "$(nproc)" --timeout 300
