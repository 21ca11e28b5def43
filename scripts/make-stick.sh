#!/bin/bash
# Lays out a ready stick folder: the program, the stick tool, the help, a new IAS.XLS (only
# when there is none yet, so the data survive), the folders the program uses, the letter
# templates and the example foreign-system definitions (each only when missing, so edited
# templates and definitions survive).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-build}
STICK_DIR=${2:-stick}
mkdir -p "$STICK_DIR"/{Bilder,Briefe,Vorlagen,ImportExport,Ausdrucke}
install -m 755 "$BUILD_DIR/src/app/quorvan" "$STICK_DIR/quorvan"
install -m 755 "$BUILD_DIR/tools/stick/quorvan-stick" "$STICK_DIR/quorvan-stick"
# The help collection; its old full-text index goes with the old collection.
install -m 644 "$BUILD_DIR/help/Quorvan.qhc" "$BUILD_DIR/help/Quorvan.qch" "$STICK_DIR/"
rm -rf "$STICK_DIR/.Quorvan"
if [ ! -f "$STICK_DIR/IAS.XLS" ]; then
    "$STICK_DIR/quorvan-stick" "$STICK_DIR/IAS.XLS"
fi
# Letter templates: Brief.Doc beside the program, the others in Vorlagen/.
TEMPLATES="$(dirname "$0")/../templates"
copy_missing() {  # file, folder
    [ -e "$2/$(basename "$1")" ] || cp "$1" "$2/"
}
mkdir -p "$STICK_DIR/Vorlagen/Weitere Formate"
copy_missing "$TEMPLATES/Brief.Doc" "$STICK_DIR"
for f in "$TEMPLATES"/Vorlagen/*.doc; do copy_missing "$f" "$STICK_DIR/Vorlagen"; done
for f in "$TEMPLATES/Vorlagen/Weitere Formate"/*; do copy_missing "$f" "$STICK_DIR/Vorlagen/Weitere Formate"; done
for def in "$ROOT"/resources/ImportExport/*.INI; do
    [ -f "$STICK_DIR/ImportExport/$(basename "$def")" ] || install -m 644 "$def" "$STICK_DIR/ImportExport/"
done
echo "Stick folder ready: $STICK_DIR"
