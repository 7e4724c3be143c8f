#!/usr/bin/env bash
# A host that scans the built plug-ins, creates an instance of each and plays it leaves the user's home
# folder as it was (no documents or settings folder made on the way, no file written), and nothing is
# written into the plug-in's own bundle.
#   clean_home_test.sh VANTOR_HOST VST3_BUNDLE VST2_MODULE DEMO_MIDI
set -euo pipefail
host="$1" bundle="$2" module="$3" midi="$4"

home="$(mktemp -d)"
out="$(mktemp -d)"
trap 'rm -rf "$home" "$out"' EXIT
# A home as a desktop user's looks: documents and configuration folders exist.
mkdir -p "$home/Documents" "$home/.config" "$home/.local/share"
clean() { env -i PATH="$PATH" HOME="$home" "$@"; }

# Every file and folder with its size and time of change.
listing() { find "$1" -printf '%P %y %s %T@\n' | sort; }

home_before="$(listing "$home")"
bundle_before="$(listing "$bundle")"

status=0
for plugin in "$bundle" "$module"; do
    clean "$host" info "$plugin" >"$out/info.json" || { echo "FAILED: $plugin could not be scanned"; status=1; }
    clean "$host" render "$plugin" --midi "$midi" --out "$out/render.wav" --seconds 1 >/dev/null \
        || { echo "FAILED: $plugin did not render"; status=1; }
done

if [ "$(listing "$home")" != "$home_before" ]; then
    echo "FAILED: the home folder changed:"
    diff <(echo "$home_before") <(listing "$home") || true
    status=1
fi
if [ "$(listing "$bundle")" != "$bundle_before" ]; then
    echo "FAILED: the bundle changed:"
    diff <(echo "$bundle_before") <(listing "$bundle") || true
    status=1
fi
exit $status
