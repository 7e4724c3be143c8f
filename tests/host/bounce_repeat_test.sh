#!/usr/bin/env bash
# The same MIDI file bounced twice through each built plug-in, each bounce in a fresh process, is the same file
# bit for bit with every setting that draws random numbers: the crackle and noise of the vinyl stage, its
# distortion, the flutter's steps. Each setting is heard: its bounce differs from the bounce without it.
#   bounce_repeat_test.sh VANTOR_HOST VST3_BUNDLE VST2_MODULE DEMO_MIDI
set -euo pipefail
host="$1" bundle="$2" module="$3" midi="$4"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
clean() { env -i PATH="$PATH" HOME="$work/home" "$@"; }

# name|settings (row=value, separated by semicolons). The first row draws only what the notes draw (and is the
# reference the others must differ from); each other row adds one setting of the Tinctor that draws at random.
cases=(
    "Plain|Tinctor=1"
    "VinylDist|Tinctor=1;Tinctor Vinyl Dist=0.35"
    "VinylNoise|Tinctor=1;Tinctor Vinyl Noise=0.3"
    "Flutter|Tinctor=1;Tinctor Flutter=0.8"
)

bounce() { # plugin settings out
    local plugin="$1" out="$3" args=() settings
    IFS=';' read -ra settings <<<"$2"
    for setting in "${settings[@]}"; do
        args+=(--set "$setting")
    done
    clean "$host" render "$plugin" --midi "$midi" --out "$out" --seconds 2 --float "${args[@]}" >/dev/null
}

status=0
fail() { echo "FAILED: $*"; status=1; }
for plugin in "$bundle" "$module"; do
    format="$( [ "$plugin" = "$bundle" ] && echo VST3 || echo VST2 )"
    for entry in "${cases[@]}"; do
        name="${entry%%|*}" settings="${entry#*|}"
        bounce "$plugin" "$settings" "$work/$format-$name-1.wav" || { fail "$format $name did not render"; continue; }
        bounce "$plugin" "$settings" "$work/$format-$name-2.wav" || { fail "$format $name did not render"; continue; }
        if cmp -s "$work/$format-$name-1.wav" "$work/$format-$name-2.wav"; then
            echo "$format $name: two bounces in fresh processes are identical"
        else
            fail "$format $name: two bounces in fresh processes differ ($(cmp "$work/$format-$name-1.wav" "$work/$format-$name-2.wav" | head -1))"
        fi
        if [ "$name" != Plain ] && cmp -s "$work/$format-$name-1.wav" "$work/$format-Plain-1.wav"; then
            fail "$format $name: the setting is not heard (the bounce equals the plain one)"
        fi
    done
done
exit $status
