#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test.
# Installs only what is missing; a no-op when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  clang-14 libclang-rt-14-dev llvm-14  # sanitized build, libFuzzer, llvm-symbolizer for the reports
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  libqscintilla2-qt6-dev
  libcurl4-openssl-dev libssl-dev  # libssl: the FTPS certificate is read in the TLS handshake
  qt6-webengine-dev
  libzip-dev
  libxcb1-dev  # window hints under X11 that Qt does not offer (a tool window minimised by itself)
  libgif-dev  # GIF writing for the image re-encoding (Qt reads GIF but has no writer)
  qtkeychain-qt6-dev
  googletest libgtest-dev libgmock-dev
  python3 python3-pyftpdlib python3-openssl
  perl  # bench_rules compares the rule engine with the same substitutions in perl
  fonts-dejavu-core adwaita-icon-theme
  qt6-translations-l10n  # the Russian texts of Qt's own buttons, dialogs and menus
  xauth xvfb
  openbox xdotool xclip imagemagick x11-utils  # trying the program under Xvfb: window manager, input, clipboard, screenshots
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "deps.sh: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
