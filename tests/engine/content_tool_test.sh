#!/bin/sh
# Builds an archive with vantor-content from a manifest and checks its listing.
set -eu
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'patch bytes for the model' > "$work/model.bin"
cat > "$work/manifest.txt" <<'MANIFEST'
# one patch bank
bank|patch|5|Models|Factory
item|Ensemble|model one|model.bin
external|Solo||fxp
MANIFEST
"$tool" build "$work/manifest.txt" "$work/Vantor.big"
"$tool" list "$work/Vantor.big" > "$work/listing.txt"
printf 'Patch Banks\n  005 005Models\t\tFactory\t(2 items, 0 samples)\n    000 Ensemble\t\tmodel one\n    001 Solo\t\t\n\n  (2 items of this type)\n\n' > "$work/expected.txt"
for heading in Sample Wavetable Tuning Drawbar Phrase; do
    printf '%s Banks\n  (0 items of this type)\n\n' "$heading" >> "$work/expected.txt"
done
printf 'Total 2 items + 0 samples\n' >> "$work/expected.txt"
cmp "$work/listing.txt" "$work/expected.txt"
if "$tool" build "$work/missing.txt" "$work/x.big" 2>/dev/null; then exit 1; fi
printf 'item|x||model.bin\n' > "$work/bad.txt"
if "$tool" build "$work/bad.txt" "$work/x.big" 2>/dev/null; then exit 1; fi
echo "vantor-content: 1 passed, 0 failed"
