#!/usr/bin/env bash
# Building a program alone builds the catalogues it looks for beside itself: for each program,
# the build's commands for that one target make translations/vr2750k_en.qm and
# translations/vr2750k_zh_CN.qm (so `scripts/run`, which builds only the programs, starts them in
# either language on a fresh clone). Read from the build's own plan; nothing is built.
#   tst_cataloguebuild.sh BUILD-FOLDER PROGRAM...
set -uo pipefail
build=$1
shift
failed=0
for program in "$@"; do
    commands=$(ninja -C "$build" -t commands "$program") || {
        echo "FAIL: $program: no build plan"
        failed=1
        continue
    }
    for catalogue in vr2750k_en.qm vr2750k_zh_CN.qm; do
        if ! grep -q -- "-qm $build/translations/$catalogue\$" <<<"$commands"; then
            echo "FAIL: building $program alone does not make translations/$catalogue"
            failed=1
        fi
    done
done
exit "$failed"
