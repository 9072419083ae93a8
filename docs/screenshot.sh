#!/usr/bin/env bash
# Takes docs/window.png and docs/window-en.png: the tool's window as it looks after start-up, in
# Chinese (its default) and in English, on a virtual X server at 96 dots per inch; and
# docs/window-areas.png, the English window with its areas outlined, numbered and named. Builds
# into build/ (or the folder given as $1) first.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/build "$dir"
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$dir/vr2750k-windowshot" docs/window.png
echo "docs/window.png written"
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$dir/vr2750k-windowshot" --lang en docs/window-en.png
echo "docs/window-en.png written"
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$dir/vr2750k-windowshot" --areas \
    docs/window-areas.png
echo "docs/window-areas.png written"
