#!/bin/bash
# Lays out a ready stick folder: the program, the stick tool, a new IAS.XLS (only
# when there is none yet, so the data survive) and the folders the program uses.
set -euo pipefail
BUILD_DIR=${1:-build}
STICK_DIR=${2:-stick}
mkdir -p "$STICK_DIR"/{Bilder,Briefe,Vorlagen,ImportExport,Ausdrucke}
install -m 755 "$BUILD_DIR/src/app/quorvan" "$STICK_DIR/quorvan"
install -m 755 "$BUILD_DIR/tools/stick/quorvan-stick" "$STICK_DIR/quorvan-stick"
if [ ! -f "$STICK_DIR/IAS.XLS" ]; then
    "$STICK_DIR/quorvan-stick" "$STICK_DIR/IAS.XLS"
fi
echo "Stick folder ready: $STICK_DIR"
