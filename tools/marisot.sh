#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks, builds, and then plays the game or runs the tests.
#   bash tools/marisot.sh play     build and play in a window
#   bash tools/marisot.sh test     build, run every test, again built with clang, under the sanitizers, fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config git
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libyaml-dev libfontconfig-dev fonts-dejavu-core libx11-dev)
# Only the tests need these: GoogleTest, the benchmarks, the virtual X server and its tools, the desktop
# file checkers, the second compiler and its fuzzing runtime.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool desktop-file-utils appstream clang
               libclang-rt-14-dev)
if [ "${1:-play}" = test ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "These packages are missing. Install them first:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs=$(nproc)
build() {  # build PRESET DIR [cmake options...]: the configurations are in CMakePresets.json
  local preset=$1 dir=$2; shift 2
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-play}" in
  play)
    cmake --preset default -DBUILD_TESTING=OFF >/dev/null
    cmake --build build -j "$jobs" --target marisot
    exec ./build/marisot
    ;;
  test)
    # Warnings are errors here, with both compilers, so that neither's complaints can land.
    build ci build
    ctest --test-dir build --output-on-failure -j "$jobs"
    echo "== again built with clang"
    build ci-clang build-clang
    ctest --test-dir build-clang --output-on-failure -j "$jobs"
    echo "== again under the address, leak and undefined-behaviour sanitizers"
    build ci-sanitize build-sanitize
    # SDL, fontconfig and the GL driver keep some memory until exit: tests/lsan.supp names those.
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    echo "== a short run of each fuzz target (clang's libFuzzer)"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMARISOT_FUZZ=ON -DMARISOT_SDL=OFF >/dev/null
    cmake --build build-fuzz --target fuzz -j "$jobs"
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: bash tools/marisot.sh play|test" >&2
    exit 2
    ;;
esac
