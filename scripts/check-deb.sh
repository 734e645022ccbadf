#!/usr/bin/env bash
# Builds the Debian package (release build, cpack) and checks it as a new player gets it:
# `apt install ./finbite_*.deb` in a clean Debian 12 system (mmdebstrap, the apt variant:
# none of the build packages) must bring everything the game needs. There the installed game
# prints its version, the bot plays a level headless, an offscreen screenshot loads the SDL
# module, and the bot plays 10 s in a real window under Xvfb (installed after the check).
# Usage: scripts/check-deb.sh   (as root; it needs the Debian mirror that apt uses here)
# It takes a few minutes; scripts/test.sh does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."

if ((EUID != 0)); then
    echo "check-deb.sh: run it as root (mmdebstrap makes a chroot)" >&2
    exit 2
fi
FINBITE_EXTRA_PACKAGES="mmdebstrap lintian" scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null
rm -f build/release/finbite_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/finbite_*.deb)
echo "check-deb: built $deb"
dpkg-deb --field "$deb" Depends
echo "check-deb: lintian (its findings are shown, not counted)"
lintian --no-tag-display-limit "$deb" || true

# The mirror apt uses on this machine, so the check needs nothing else.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
if [[ -z $mirror ]]; then
    mirror=$(sed -n 's/^deb \([^ ]*\) bookworm .*/\1/p' /etc/apt/sources.list | head -n 1)
fi
name=$(basename "$deb")
play='export HOME=/root SDL_AUDIODRIVER=dummy
set -e
echo "check-deb: in the clean system: installed packages ending in -dev: $(dpkg-query -W -f "\${Package}\n" | grep -c -- "-dev$" || true)"
finbite --version
finbite --headless --data-dir /root/data | tail -n 3
SDL_VIDEODRIVER=dummy finbite --data-dir /root/data --frames 30 --screenshot /root/shot.png
test -s /root/shot.png && echo "check-deb: the installed game took a screenshot"
apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" finbite --data-dir /root/data --autoplay --fps-report 10'
mmdebstrap --quiet --variant=apt bookworm /dev/null "$mirror" \
    --customize-hook="copy-in $deb /root" \
    --customize-hook="chroot \"\$1\" apt-get install -y -qq /root/$name" \
    --customize-hook="chroot \"\$1\" sh -c '$play'"
echo "check-deb: passed"
