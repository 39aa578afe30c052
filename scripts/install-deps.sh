#!/usr/bin/env bash
# Installs the Debian packages that are missing: with "program", only those that building
# the program needs (scripts/run.sh); with "fuzz", those and clang with libFuzzer and the
# terminal emulator one target reads frames back by (scripts/fuzz.sh); without, those of the
# whole build and every test.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libncurses-dev
  libcmark-gfm-dev libcmark-gfm-extensions-dev  # nolvex-embed reads Markdown with cmark-gfm
  ncurses-term foot-terminfo  # the descriptions of common terminals built into the viewer
)
case "${1:-}" in
  program) ;;
  fuzz)
    packages+=(clang libclang-rt-dev llvm)  # llvm: the symbolizer that names a crash's lines
    packages+=(libvterm-dev)  # frame_composer_fuzz reads the frames back through it
    ;;
  *)
    packages+=(
      libgtest-dev libgmock-dev
      libvterm-dev
      libbenchmark-dev
      man-db dpkg-dev
      file  # cpack -G DEB reads the programs' shared-library needs with it
      lintian  # the test that checks the Debian package as Debian's checker reads it
      screen  # the end-to-end test of the program inside GNU screen
    bsdextrautils  # col, for the README's manual page to a document
      cups-daemon cups-client  # the printing test runs its own private scheduler
      less  # scripts/bench.sh terminal runs beside it
      valgrind  # scripts/bench.sh terminal counts instructions with its callgrind
      clang-format  # scripts/check-format.sh, which .ci/run runs
      clang-tidy  # scripts/check-tidy.sh, which .ci/run runs
      emscripten nodejs  # the web viewer, nolvex.html (emscripten runs its tools with Node)
      chromium fonts-dejavu-core  # the browser tests run the page in headless chromium
      # The viewer for 64-bit ARM Linux (static, with arm64 ncurses) and its emulator
      g++-aarch64-linux-gnu libncurses-dev:arm64 qemu-user-static
      # The viewer for the Windows console (static, with the posix-threads C++ library) and
      # wine, which runs it in the end-to-end tests
      g++-mingw-w64-x86-64-posix wine wine64
    )
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}" >&2
# Packages of another architecture (name:arm64) need it added to dpkg first.
for package in "${missing[@]}"; do
  architecture="${package#*:}"
  [ "$architecture" != "$package" ] || continue
  dpkg --print-foreign-architectures | grep -qx "$architecture" ||
    "${as_root[@]}" dpkg --add-architecture "$architecture"
done
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
