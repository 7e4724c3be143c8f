#!/bin/sh
# The generator tool: two runs give the same bytes, the build's bundle holds those bytes, and the
# archive lists with vantor-content.
set -eu
generator="$1"
lister="$2"
bundled="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" "$work/one/Vantor.big"
"$generator" "$work/two/Vantor.big"
cmp "$work/one/Vantor.big" "$work/two/Vantor.big"
cmp "$work/one/Vantor.big" "$bundled"
test ! -e "$work/one/Vantor.big.partial"

"$lister" list "$work/one/Vantor.big" > "$work/listing.txt"
for line in \
    '  000 000Models		Vantor models	(2 items, 0 samples)' \
    '    000 EN00		Ensemble on' \
    '    001 EN01		Ensemble off' \
    '  010 010Sections		Vantor sections	(12 items, 180 samples)' \
    '    000 Viola Ens		Ensemble' \
    '    005 Cello Ens		Ensemble' \
    '    006 Viola Single		Single' \
    '    011 Cello Single		Single' \
    'Total 14 items + 180 samples'
do
    if ! grep -qxF "$line" "$work/listing.txt"; then
        echo "listing lacks: $line"
        cat "$work/listing.txt"
        exit 1
    fi
done

# A path that cannot be written is an error, not a silent success.
if "$generator" /proc/vantor/Vantor.big 2>/dev/null; then exit 1; fi
if "$generator" 2>/dev/null; then exit 1; fi
echo "vantor-make-content: 1 passed, 0 failed"
