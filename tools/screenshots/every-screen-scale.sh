#!/bin/sh
# The screenshot sequence on a 1920x1080 screen at 100 %, 125 %, 150 % and 200 %, one folder each:
#   tools/screenshots/every-screen-scale.sh OUT_DIR [BUILD_DIR]
# Each run has an X screen of its own (xvfb-run), whose DPI the desktop reports through QT_FONT_DPI.
set -eu
out=${1:?usage: every-screen-scale.sh OUT_DIR [BUILD_DIR]}
build=${2:-build/default}
for pair in 100:96 125:120 150:144 200:192; do
  percent=${pair%%:*}
  dpi=${pair##*:}
  QT_FONT_DPI=$dpi DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    "$build/tools/screenshots/zandrel-screenshots" "$out/$percent"
done
