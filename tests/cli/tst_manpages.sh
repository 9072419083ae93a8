#!/usr/bin/env bash
# The man pages as man shows them: no warnings; each command's heading in vr2750k(1) is the whole
# synopsis that `vr2750k help` gives it; SEE ALSO of each page names the other two; and the
# simulator's page gives its list of addresses.
#   tst_manpages.sh MAN-FOLDER VR2750K-BINARY
set -uo pipefail
folder=$1
cli=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

render() { MANWIDTH=200 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>"$errors" | col -b; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

for page in "$folder"/vr2750k.1 "$folder"/vr2750k-tool.1 "$folder"/vr2750k-sim.1; do
    render "$page" >/dev/null
    [ -s "$errors" ] && fail "$(basename "$page"): $(head -1 "$errors")"
    name=$(basename "$page" .1)
    for other in vr2750k vr2750k-tool vr2750k-sim; do
        [ "$other" = "$name" ] && continue
        render "$page" | sed -n '/^SEE ALSO/,$p' | grep -q "$other(1)" \
            || fail "$name(1): SEE ALSO does not name $other(1)"
    done
done

shown=$(render "$folder/vr2750k.1")
while IFS= read -r synopsis; do
    # The heading's line, or a short heading with its text beside it.
    awk -v tag="       $synopsis" '$0 == tag || index($0, tag "  ") == 1 { found = 1 }
        END { exit !found }' <<<"$shown" || fail "vr2750k(1): no heading \"$synopsis\""
done < <("$cli" help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \(.*[^ ]\)  \+[a-z].*$/\1/p' \
         | grep -v '^help')

render "$folder/vr2750k-sim.1" | grep -qE '^ +--address N\[,N\.\.\.\]$' \
    || fail "vr2750k-sim(1): no heading \"--address N[,N...]\""

[ $failed -eq 0 ] && echo "PASS: the man pages"
exit $failed
