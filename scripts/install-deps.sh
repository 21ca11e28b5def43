#!/bin/bash
# Installs the Debian packages Quorvan needs to build, test and run.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
      qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite   # help collection and its viewer
      libsqlite3-dev libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev ccache
      fonts-liberation poppler-utils
      libical-dev                                # iCalendar files
      libquazip1-qt6-dev libreoffice-writer-nogui  # .odt/.docx letters; the office suite checks them in tests
)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
