#!/usr/bin/env bash
# Installs every Debian package that building, playing, generating content for and testing
# Stillfire needs. Idempotent: it asks dpkg first and installs only what is missing, so on a
# machine that has everything it finishes at once without touching apt.
#
#   scripts/install-deps.sh            the desktop build's packages
#   scripts/install-deps.sh --arm64    and the arm64 cross build's too (cmake --preset arm64):
#                                      the aarch64 cross compiler, qemu-user to run its tests,
#                                      and the arm64 builds of the libraries beside the amd64 ones
set -euo pipefail

arm64=0
for arg in "$@"; do
  case "$arg" in
    --arm64) arm64=1 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-deps: unknown argument \"$arg\" (only --arm64)" >&2; exit 2 ;;
  esac
done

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

# Installed for this machine's own architecture (or for all): once arm64 builds of the same
# libraries sit beside them (--arm64), dpkg lists a package once for each architecture.
native=$(dpkg --print-architecture)
is_installed() {  # NAME or NAME:ARCH
  local name=${1%%:*} arch=$native
  [[ "$1" != *:* ]] || arch=${1#*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
    grep -Eq "^($arch|all) install ok installed\$"
}

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done

sudo=()
need_root() {
  if [[ $(id -u) -ne 0 && ${#sudo[@]} -eq 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: not root and no sudo; install: $*" >&2; exit 1; }
    sudo=(sudo)
  fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages are present"
  [[ $arm64 -eq 1 ]] || exit 0
else
  need_root "${missing[*]}"
  echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  echo "install-deps: done"
  [[ $arm64 -eq 1 ]] || exit 0
fi

# --- the arm64 cross build (--arm64) ---
# The cross compiler and qemu-user are host programs; the libraries are the arm64 builds of the
# desktop's, installed beside the amd64 ones through Debian's multiarch. Header-only libraries
# with their CMake files under /usr/share (json, glm, CLI11) serve both; stb keeps its
# pkg-config file under the architecture's lib folder, so it needs its arm64 build too.
# libjack0/libjack-dev are named because otherwise apt satisfies the arm64 mixer's jack with
# jackd2, which conflicts with the amd64 jack and would remove the amd64 mixer.
arm64_packages=(
  crossbuild-essential-arm64 qemu-user
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libjack0:arm64 libjack-dev:arm64
  libbullet-dev:arm64 librecast-dev:arm64 libsqlite3-dev:arm64 libstb-dev:arm64
  libegl-dev:arm64 libgles-dev:arm64 libgl1-mesa-dri:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
)

add_arch=0
dpkg --print-foreign-architectures | grep -qx arm64 || add_arch=1
missing=()
if [[ $add_arch -eq 0 ]]; then
  for p in "${arm64_packages[@]}"; do
    is_installed "$p" || missing+=("$p")
  done
else
  missing=("${arm64_packages[@]}")
fi

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#arm64_packages[@]} arm64 build packages are present"
  exit 0
fi

need_root "${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [[ $add_arch -eq 1 ]]; then
  echo "install-deps: adding the arm64 architecture"
  "${sudo[@]}" dpkg --add-architecture arm64
fi
"${sudo[@]}" apt-get update -qq
# A multiarch install that would remove an amd64 package (a conflict apt resolves by
# removal) is refused: the desktop build needs every one of them.
plan=$(apt-get -s install --no-install-recommends "${missing[@]}")
if grep -q '^Remv ' <<<"$plan"; then
  echo "install-deps: installing the arm64 packages would remove:" >&2
  grep '^Remv ' <<<"$plan" >&2
  echo "install-deps: refusing; nothing was installed" >&2
  exit 1
fi
echo "install-deps: installing ${#missing[@]} arm64 build packages: ${missing[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: arm64 done"
