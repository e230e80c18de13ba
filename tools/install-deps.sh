#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running the demo need (as root).
set -euo pipefail
cd "$(dirname "$0")"
export DEBIAN_FRONTEND=noninteractive
apt-get update
xargs apt-get install -y --no-install-recommends < debian-packages.txt
