#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures.
#   scripts/bench.sh [ARGS]        both sets; ARGS go to the viewer's benchmarks
#   scripts/bench.sh viewer [ARGS] the viewer's own work on the test machine (Google Benchmark)
#   scripts/bench.sh terminal [--runs N]
#                                  the built viewer and less side by side in a pseudo-terminal
#                                  at 80x25, 132x50, 200x100 and 80x255; the times are medians
#                                  of N runs (5 by default), the instructions callgrind's counts
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
which=both
case "${1:-}" in
  viewer | terminal | web) which="$1"; shift ;;
esac

if [ "$which" = both ] || [ "$which" = viewer ]; then
  "$root/build/bench/viewer_bench" "$@"
fi
if [ "$which" = both ] || [ "$which" = terminal ]; then
  less_program="$(command -v less)" || { echo "bench.sh: less is missing (scripts/install-deps.sh)" >&2; exit 1; }
  valgrind_program="$(command -v valgrind)" || { echo "bench.sh: valgrind is missing (scripts/install-deps.sh)" >&2; exit 1; }
  [ "$which" = both ] && set --
  "$root/build/bench/side_by_side" --nolvex "$root/build/nolvex" --embed "$root/build/nolvex-embed" \
    --less "$less_program" --valgrind "$valgrind_program" "$@"
fi
if [ "$which" = both ] || [ "$which" = web ]; then
  [ "$which" = both ] && set --
  node "$root/bench/web_bench.js" "$root/build/nolvex.html" "$root/build/nolvex-embed" "$@"
fi
