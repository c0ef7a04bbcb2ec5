#!/usr/bin/env bash
# Installs every Debian package that building, playing, generating content for and testing
# Stillfire needs. Idempotent: it asks dpkg first and installs only what is missing, so on a
# machine that has everything it finishes at once without touching apt.
set -euo pipefail

packages=(
  # build
  cmake ninja-build pkg-config g++
  # engine libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libstb-dev libsqlite3-dev libcli11-dev libglm-dev
  # rendering, also with no display
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  # the CJK fonts of the interface
  fonts-wqy-microhei fonts-noto-cjk
  # content generation: sounds, music, sprites
  sox fluidsynth fluid-soundfont-gm librsvg2-bin
  # the game's JNI library and its test in a desktop virtual machine
  openjdk-17-jdk-headless
  # tests, benchmarks and tools
  googletest libgtest-dev libbenchmark-dev sqlite3 clang-format
  # the fuzz targets (scripts/fuzz.sh): clang with its fuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages are present"
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: not root and no sudo; install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
