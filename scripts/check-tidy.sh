#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy 14, as .clang-tidy and tests/.clang-tidy choose the
# checks) over every source file of the tree in build/compile_commands.json, one file per
# processor at a time; any finding is an error. scripts/test.sh must have built build/ first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
database="$root/build/compile_commands.json"
[ -f "$database" ] || { echo "check-tidy.sh: no $database (run scripts/test.sh first)" >&2; exit 1; }
command -v run-clang-tidy-14 >/dev/null || { echo "check-tidy.sh: clang-tidy is missing (scripts/install-deps.sh)" >&2; exit 1; }
# Its own status says only that something was found: the log says what.
{ run-clang-tidy-14 -p "$root/build" -j "$(nproc)" -quiet \
  "^$root/(app|bench|console|fuzz|platform|print|tests|tools|viewer)/" 2>&1 || true; } |
  sed 's/\x1b\[[0-9;]*m//g' | { grep -vE '^([0-9]+ warnings? (and [0-9]+ errors? )?generated\.|Suppressed [0-9]+ warnings|Use -header-filter|clang-tidy-14 |Running clang-tidy|Enabled checks:|    [a-z]+-|$)' || true; } > "$root/build/tidy.log"
if grep -qE '(warning|error):' "$root/build/tidy.log"; then
  grep -E '(warning|error):' "$root/build/tidy.log" | sort -u >&2
  echo "check-tidy.sh: clang-tidy found the above (all of build/tidy.log)" >&2
  exit 1
fi
