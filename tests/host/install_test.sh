#!/usr/bin/env bash
# scripts/install from an already built tree (--from-build) into a clean home folder, with a clean
# environment: the default places are ~/.vst3 and ~/.vst, the VST2 module is named Vantor.so (JUCE-based hosts
# list a VST2 module by its file name), the modules are stripped, and each installed plug-in loads from there
# and sounds (a short render of the demo MIDI file through each format).
#   install_test.sh SCRIPT BUILD_TREE VANTOR_HOST DEMO_MIDI
set -euo pipefail
script="$1" tree="$2" host="$3" midi="$4"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
clean() { env -i PATH="$PATH" HOME="$home" "$@"; }

clean bash "$script" --from-build "$tree" | tee "$home/install.log"

status=0
fail() { echo "FAILED: $*"; status=1; }

for expected in "$home/.vst3/Vantor.vst3" "$home/.vst/Vantor.so" "$home/.vst/Vantor.vst3"; do
    grep -qF "$expected" "$home/install.log" || fail "the script does not say it installed $expected"
done

vst3_module="$home/.vst3/Vantor.vst3/Contents/x86_64-linux/Vantor.so"
vst2_module="$home/.vst/Vantor.so"
for module in "$vst3_module" "$vst2_module"; do
    [ -f "$module" ] || { fail "$module is missing"; continue; }
    if readelf -S "$module" | grep -q '\.debug_info'; then
        fail "$module still carries debug information"
    fi
done
[ -f "$home/.vst3/Vantor.vst3/Contents/Resources/Synths/Vantor/Vantor.big" ] || fail "the VST3 bundle has no content"
[ -f "$home/.vst/Vantor.vst3/Contents/Resources/Synths/Vantor/Vantor.big" ] || fail "the VST2 module has no content"
[ ! -e "$home/.vst/Vantor.vst3/Contents/x86_64-linux" ] || fail "the VST2 folder holds a second module"
leftovers="$(find "$home/.vst3" "$home/.vst" -maxdepth 1 -name '.*installing*')"
[ -z "$leftovers" ] || fail "staging copies were left behind: $leftovers"

# Each installed plug-in, from where it was installed, finds its content there and plays.
for plugin in "$home/.vst3/Vantor.vst3" "$vst2_module"; do
    summary="$(clean "$host" render "$plugin" --midi "$midi" --out "$home/out.wav" --seconds 3 --warmup 1)" \
        || { fail "$plugin did not render"; continue; }
    echo "$summary"
    rms="$(echo "$summary" | sed -n 's/.*RMS \(-\{0,1\}[0-9.]*\) dBFS.*/\1/p')"
    if [ -z "$rms" ] || ! awk -v level="$rms" 'BEGIN { exit !(level > -40) }'; then
        fail "$plugin rendered silence or near silence (RMS ${rms:--inf} dBFS)"
    fi
done

# Installing again replaces the earlier installation in place, the module of an installation that named it
# after the build (libVantor.so) included: a host must not meet the plug-in twice.
cp "$vst2_module" "$home/.vst/libVantor.so"
clean bash "$script" --from-build "$tree" >/dev/null || fail "a second installation failed"
[ -f "$vst2_module" ] || fail "a second installation lost the VST2 module"
[ ! -e "$home/.vst/libVantor.so" ] || fail "the module of an earlier installation was left beside the new one"

exit $status
