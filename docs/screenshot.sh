#!/usr/bin/env bash
# Takes docs/window.png and docs/window-en.png: the tool's window as it looks after start-up, in
# Chinese (its default) and in English, on a virtual X server at 96 dots per inch;
# docs/window-areas.png, the English window with its areas outlined, numbered and named; and
# docs/trend.png: the trend window after 30 s of polling the board simulator every 100 ms, one
# reply in 40 not coming. Builds into build/ (or the folder given as $1) first.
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

work=$(mktemp -d "${TMPDIR:-/tmp}/vr2750k-shot.XXXXXX")
sim=
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    if [ -n "$sim" ]; then
        kill -TERM "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
"$dir/vr2750k-sim" --link "$work/COM1" --log "$work/sim.log" --fault no-reply --every 40 \
    >/dev/null &
sim=$!
for _ in $(seq 100); do
    [ -L "$work/COM1" ] && break
    sleep 0.05
done
VR2750K_COM1=$work/COM1 xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$dir/vr2750k-windowshot" --trend 30 docs/trend.png
echo "docs/trend.png written"
