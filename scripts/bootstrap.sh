#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with. Safe to run again:
# it asks apt only for what is missing.
set -euo pipefail

packages=(
  # build, tests, benchmarks
  cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the second compiler, its sanitizers and libFuzzer (the clang, tsan and fuzz presets)
  clang-14 libclang-rt-14-dev
  # engine libraries
  libcurl4-openssl-dev nlohmann-json3-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libspdlog-dev libfmt-dev libcpp-httplib-dev libssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-nanum libmpv-dev
  # baked lightmaps (OpenEXR)
  libopenexr-dev
  # the desktop web view (HTML and CSS layout) and desktop notifications
  liblitehtml-dev libnotify-dev
  # sample content and test media
  ffmpeg espeak-ng
  # the app's own sprites and sounds, regenerated and compared by the tests (tools/art)
  python3 librsvg2-bin
  # independent save-file peer for the interoperability tests and benchmarks
  mono-mcs mono-runtime
  # the standard tools the benchmarks compare with; curl also probes the content server
  unzip libarchive-tools curl
  # the static deployment of the content server, checked against it by the tests
  nginx
  # a virtual display for the window tests (xvfb-run)
  xvfb
  # the Java bridge's JNI, its Java classes and the tests' embedded Java VM
  openjdk-17-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -o DPkg::Lock::Timeout=600 -qq
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
