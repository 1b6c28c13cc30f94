#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks, builds, and then plays the game or runs the tests.
#   bash tools/marisot.sh play     build and play in a window
#   bash tools/marisot.sh test     build, run every test, run them again under the sanitizers, fuzz briefly
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config git
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libyaml-cpp-dev libfontconfig-dev fonts-dejavu-core
          libx11-dev libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool
          desktop-file-utils appstream clang libclang-rt-14-dev)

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
build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-play}" in
  play)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/marisot
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ctest --test-dir build --output-on-failure -j "$jobs"
    echo "== again under the address and undefined-behaviour sanitizers"
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARISOT_SANITIZE=ON
    # The system's SDL and fontconfig keep memory until exit; leaks are not what this run looks for.
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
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
