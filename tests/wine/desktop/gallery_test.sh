#!/usr/bin/env bash
# Every dialog in every language on real windows under Wine, written as PNG files by
# zyldsign_gallery.exe: all 20 files must come, each a real picture.
# Usage (inside run.sh): gallery_test.sh GALLERY_EXE OUTPUT_FOLDER
set -uo pipefail
gallery="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
"$WINE" "$gallery" "Z:${out//\//\\}" >/dev/null || { echo "FAIL: the gallery reported failures"; exit 1; }
count=0
for language in en de ja ru; do
    for dialog in 102 129 133 134 135; do
        file="$out/$language-$dialog.png"
        [ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
            { echo "FAIL: $file is no PNG file"; exit 1; }
        [ "$(stat -c %s "$file")" -gt 2000 ] || { echo "FAIL: $file is nearly empty"; exit 1; }
        count=$((count + 1))
    done
done
echo "$count dialogs written to $out"
