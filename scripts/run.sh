#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its built-in document.
# Arguments are passed on (a colour scheme number, 0 to 18).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >&2
exec "$root/build/nolvex" "$@"
