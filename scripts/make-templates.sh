#!/bin/bash
# Makes the shipped letter templates from their editable sources (flat
# OpenDocument files in templates/source) with LibreOffice, once, whenever a
# source changes; the results are committed:
#   templates/Brief.Doc                      the standard template beside the program
#   templates/Vorlagen/*.doc                 the templates of the pupil menu "Vorlagen"
#   templates/Vorlagen/Weitere Formate/      the same letters as .odt and .docx
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SRC="$ROOT/templates/source"
OUT="$ROOT/templates"
MORE="$OUT/Vorlagen/Weitere Formate"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT/Vorlagen" "$MORE"
convert() {  # format, target folder
    soffice -env:UserInstallation="file://$WORK/profile" --headless --convert-to "$1" --outdir "$2" "$SRC"/*.fodt \
        >"$WORK/log" 2>&1 || { cat "$WORK/log"; exit 1; }
}
convert doc "$WORK/doc"
convert odt "$WORK/odt"
convert docx "$WORK/docx"
mv "$WORK/doc/Brief.doc" "$OUT/Brief.Doc"
cp "$WORK"/doc/*.doc "$OUT/Vorlagen/"
cp "$WORK"/odt/*.odt "$WORK"/docx/*.docx "$MORE/"
ls -l "$OUT/Brief.Doc" "$OUT/Vorlagen" "$MORE"
