#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Finbite need.
# Idempotent: packages that are already installed are left alone, and apt is not
# touched at all when nothing is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libsqlite3-dev libglm-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev libspdlog-dev
  clang-format-14 clang-tidy-14 sqlite3
  appstream desktop-file-utils
)
# The fuzz targets (scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes.
if [[ "${FINBITE_WITH_FUZZ:-0}" == 1 ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
# Window screenshots and the window check under a virtual display.
if [[ "${FINBITE_WITH_X:-0}" == 1 ]]; then
  packages+=(xvfb imagemagick)
fi
# scripts/bench.sh: peak memory through /usr/bin/time, and Debian's LOVE 11.4 to run the peer
# workload (bench/peer) beside ours.
if [[ "${FINBITE_WITH_BENCH:-0}" == 1 ]]; then
  packages+=(time love)
fi
# Further packages a caller needs (the web build adds emscripten, chromium and friends).
if [[ -n "${FINBITE_EXTRA_PACKAGES:-}" ]]; then
  read -r -a extra <<<"$FINBITE_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing packages (${missing[*]}) and no sudo to install them; run as root" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
