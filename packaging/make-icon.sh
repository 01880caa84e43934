#!/usr/bin/env bash
# Draws the 48 x 48 menu icon (a β continuum with a conversion-electron line, as the plot shows
# them) into packaging/kestrel.png. The PNG is committed; run this only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 48x48 xc:none \
  -fill 'rgb(255,255,192)' -stroke 'rgb(128,128,128)' -strokewidth 1 -draw "roundrectangle 1,1 46,46 6,6" \
  -fill none -stroke black -strokewidth 2 -draw "line 8,39 41,39" -draw "line 8,39 8,8" \
  -stroke 'rgb(255,0,0)' -draw "path 'M 9,38 C 12,12 20,10 39,38'" -draw "line 31,38 31,9" \
  -depth 8 -strip -define png:exclude-chunks=date,time kestrel.png
