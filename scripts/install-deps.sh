#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the chosen purpose needs and the
# machine lacks. Safe to run again: packages already present are skipped, and
# apt is not touched at all when nothing is missing.
#
#   scripts/install-deps.sh run     build and start the program
#   scripts/install-deps.sh test    also the test, fuzz and benchmark tools
#   scripts/install-deps.sh assets  tools that regenerate the files in assets/
#   scripts/install-deps.sh package what `cpack -G DEB` needs to build the .deb
#   scripts/install-deps.sh fresh   what scripts/fresh-debian-check.sh needs
set -euo pipefail

purpose=${1:-run}

build_pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libcli11-dev nlohmann-json3-dev libboost-dev
  python3-dev pybind11-dev python3-numpy
  libnetcdf-dev
  fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-noto-cjk
)
test_pkgs=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev libfuzzer-14-dev
  xvfb xauth imagemagick appstream libxml2-utils time
  librsvg2-bin poppler-utils
  python3-pytest python3-scipy python3-mypy
  python3-dask python3-distributed python3-netcdf4 netcdf-bin
  ccache
)
package_pkgs=(
  dpkg-dev appstream
)
fresh_pkgs=(
  debootstrap
)
asset_pkgs=(
  povray imagemagick librsvg2-bin gifsicle python3 chromium
)

case "$purpose" in
  run)    wanted=("${build_pkgs[@]}") ;;
  test)   wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  assets) wanted=("${build_pkgs[@]}" "${asset_pkgs[@]}") ;;
  package) wanted=("${build_pkgs[@]}" "${package_pkgs[@]}") ;;
  fresh)  wanted=("${fresh_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|assets|package|fresh" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#wanted[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
