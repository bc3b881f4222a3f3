#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Lumora needs.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy-14
  qt6-base-dev qt6-qpa-plugins libjpeg-dev
  fonts-arphic-ukai fonts-wqy-zenhei
  # The Latin face the widget tests paint with (and the substitutes' last resort): fontconfig is
  # as content with fonts-urw-base35, so without this the default sans face is another.
  fonts-dejavu-core
  xvfb xdotool x11-apps imagemagick
  # The artwork generator's title fonts: Z003 (fonts-urw-base35) and AR PL UKai (above).
  fonts-urw-base35
  # The desktop: a window manager for the end-to-end runs, Qt's own Chinese texts, window
  # inspection, and the checks of the desktop entry, metadata, file type and Debian package.
  openbox qt6-translations-l10n x11-utils wmctrl
  desktop-file-utils appstream shared-mime-info libxml2-utils dpkg-dev file lintian man-db
  # The naming check and the package check read the build's compile_commands.json with it.
  python3
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
