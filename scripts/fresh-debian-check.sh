#!/usr/bin/env bash
# Runs the README's test command on a fresh Debian 12 system: a minimal
# bookworm tree made by debootstrap, with nothing but this checkout's
# committed files copied in. Needs root and network access to the Debian
# archive; takes a while.
#
#   scripts/fresh-debian-check.sh [DIR]      (default /tmp/velmora-fresh)
set -euo pipefail
cd "$(dirname "$0")/.."

root=${1:-/tmp/velmora-fresh}
scripts/install-deps.sh fresh
if [[ ! -x $root/bin/bash ]]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
rm -rf "$root/work"
mkdir -p "$root/work"
git archive HEAD | tar -x -C "$root/work"

mounted=()
cleanup() { for m in "${mounted[@]}"; do umount -l "$m" || true; done; }
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted=("$root/$fs" "${mounted[@]}")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash -c 'cd /work && scripts/test.sh'
