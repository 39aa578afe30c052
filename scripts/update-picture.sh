#!/usr/bin/env bash
# Draws docs/first-screen.svg, the README's picture, from a real run of the built program, and
# takes docs/web-page.png, the web page's screenshot, from a run in headless chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NOLVEX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target e2e_tests nolvex nolvex_web
NOLVEX_UPDATE_PICTURE=1 "$build/tests/e2e_tests" --gtest_filter='ReadmePicture.*'
echo "Wrote $root/docs/first-screen.svg"
NOLVEX_UPDATE_PICTURE=1 NOLVEX_WEB_PAGE="$build/nolvex.html" NOLVEX_SOURCE_DIR="$root" \
  node --test "$root/tests/browser/readme_picture_test.js" >/dev/null
echo "Wrote $root/docs/web-page.png"
