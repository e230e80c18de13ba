#!/usr/bin/env bash
# Makes the end-to-end tests' Wine prefix afresh (WINEPREFIX, from the test's environment): a
# persistent wineserver first, so that no server started by a program holds ctest's output open;
# Wine's background programs started once; the Noto CJK fonts copied in and the font substitutes
# of FONT_SUBSTITUTES (a UTF-8 .reg text) loaded.
#
#   make_prefix.sh FONT_SUBSTITUTES
set -euo pipefail
substitutes=$1
fonts=(/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)
for font in "${fonts[@]}"; do
  [[ -f $font ]] || { echo "make_prefix: $font is missing (Debian package fonts-noto-cjk)" >&2; exit 1; }
done

if [[ -d $WINEPREFIX ]]; then # a server left by an earlier run that was cut short
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
fi
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
# A prefix made without 32-bit Wine has no Windows directory: say so here, not as a silent pass later.
[[ -d $WINEPREFIX/drive_c/windows/system32 ]] || { echo "make_prefix: wineboot made no Windows directory" >&2; exit 1; }

cp "${fonts[@]}" "$WINEPREFIX/drive_c/windows/Fonts/"
# regedit reads a version 5 file as UTF-16 with a byte-order mark and CR LF line ends.
reg=$WINEPREFIX/drive_c/font_substitutes.reg
{ printf '\xff\xfe'; sed 's/$/\r/' "$substitutes" | iconv -f UTF-8 -t UTF-16LE; } > "$reg"
wine regedit 'C:\font_substitutes.reg' </dev/null >/dev/null 2>&1
rm "$reg"
wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS Shell Dlg' 2>/dev/null \
  | grep -q 'Noto Sans CJK SC' || { echo "make_prefix: the font substitutes were not loaded" >&2; exit 1; }
echo "make_prefix: $WINEPREFIX"
