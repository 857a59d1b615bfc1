#!/bin/sh
# Installs what building and testing Ostravel needs on Debian 12. Run as root; skips the
# package lists when everything is already there.
set -eu
packages="cmake ninja-build g++ qt6-base-dev libqt6svg6 fonts-liberation2 xdg-utils dpkg-dev help2man
    lintian appstream desktop-file-utils bash-completion man-db"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
