#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
"$root/build/bench/viewer_bench" "$@"
