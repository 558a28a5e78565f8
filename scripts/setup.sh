#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzz run (clang and its libFuzzer runtime)
# need; only the missing ones.
set -euo pipefail

packages=(
  cmake ninja-build g++ make ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libgles1 libegl-mesa0 libgl1-mesa-dri libsdl2-dev libxtst-dev xvfb xauth
  libssl-dev zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libglu1-mesa-dev fonts-dejavu-core
  liblua5.1-0-dev libjsoncpp-dev libtinyxml-dev libcurl4-openssl-dev
  libstb-dev libmpcdec-dev lzma-dev libboost-dev libgloox-dev libassimp-dev
  # The pack tests' LZMA writer and the pack decoding benchmark's peer.
  liblzma-dev
  clang libclang-rt-14-dev
  # Encoders of the sample sounds (IMA and MS ADPCM, Ogg Vorbis, Musepack).
  sox vorbis-tools musepack-tools
  # Peers of the benchmarks only; nothing else uses them.
  libmimalloc-dev libgoogle-perftools-dev libzip-dev libpugixml-dev libsndfile1-dev libvorbis-dev libopenal-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
