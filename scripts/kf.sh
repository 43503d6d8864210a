#!/usr/bin/env bash
# Keenframe set-up on Debian 12, as root or with sudo:
#   scripts/kf.sh run [image]   install what is missing, build, start the program
#   scripts/kf.sh test          install what is missing, build, run every test
#   scripts/kf.sh build         install what is missing and build
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KF_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev
  libfreeimage-dev famfamfam-silk
  libgtest-dev libgmock-dev libbenchmark-dev libopencv-photo-dev
  ocl-icd-opencl-dev opencl-headers pocl-opencl-icd clinfo
  xvfb xauth
)

install_deps() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

do_build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --parallel "$(nproc)"
}

cmd="${1:-test}"
shift || true
case "$cmd" in
  deps) install_deps ;;
  build) install_deps; do_build ;;
  run) install_deps; do_build; exec "$build/src/keenframe" "$@" ;;
  test)
    install_deps; do_build
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900
    ;;
  *) echo "usage: $0 run [image] | test | build | deps" >&2; exit 2 ;;
esac
