#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running the demo need: the Linux
# build's list, and the Windows cross build's (mingw-w64, 32-bit Wine) with the zh_CN.UTF-8 locale
# that its Wine tests run in. It runs as root; started by another user, it runs itself again
# through sudo.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || { echo "install-deps: run it as root (there is no sudo here)" >&2; exit 1; }
  exec sudo "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")"
export DEBIAN_FRONTEND=noninteractive
dpkg --add-architecture i386
apt-get update
cat debian-packages.txt debian-packages-windows.txt | xargs apt-get install -y --no-install-recommends
locale -a | grep -qix 'zh_CN\.utf-\?8' || localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
