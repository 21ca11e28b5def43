#!/bin/bash
# Lays out a ready stick folder: the program, the stick tool, a new IAS.XLS (only
# when there is none yet, so the data survive), the folders the program uses and
# the example foreign-system definitions (kept when the stick has its own copy).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-build}
STICK_DIR=${2:-stick}
mkdir -p "$STICK_DIR"/{Bilder,Briefe,Vorlagen,ImportExport}
install -m 755 "$BUILD_DIR/src/app/quorvan" "$STICK_DIR/quorvan"
install -m 755 "$BUILD_DIR/tools/stick/quorvan-stick" "$STICK_DIR/quorvan-stick"
if [ ! -f "$STICK_DIR/IAS.XLS" ]; then
    "$STICK_DIR/quorvan-stick" "$STICK_DIR/IAS.XLS"
fi
for def in "$ROOT"/resources/ImportExport/*.INI; do
    [ -f "$STICK_DIR/ImportExport/$(basename "$def")" ] || install -m 644 "$def" "$STICK_DIR/ImportExport/"
done
echo "Stick folder ready: $STICK_DIR"
