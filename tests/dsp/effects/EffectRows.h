#pragma once

#include "tests/dsp/effects/EffectMeasures.h"
#include "tests/support/OptimisationNamespace.h"

#include <vector>

// The built effects as rows of the shared measures: settings that make each of their parameters audible. The
// equaliser's bands boost by 2 dB only: a band swept across the 440 Hz test tone raises it on the way, which
// the transient measure would otherwise count against the sweep.
namespace effect_test
{
inline namespace VANTOR_TEST_OPTIMISATION
{
inline const std::vector<EffectRow>& builtEffectRows()
{
    static const std::vector<EffectRow> rows = {
        { 0, "Reverb", { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.6f } }, 6.0, {}, true },
        { 1, "Hall Reverb", { { 2, 0.3f }, { 3, 0.1f }, { 5, 0.3f }, { 6, 0.3f } }, 3.0, {}, true },
        { 2, "Plate Reverb", { { 2, 0.3f }, { 3, 0.1f }, { 5, 0.3f }, { 6, 0.5f } }, 3.0, {}, true },
        { 3, "Room Reverb", { { 2, 0.5f }, { 3, 0.1f }, { 4, 0.3f }, { 7, 0.5f }, { 8, 0.5f } }, 3.0, {}, true },
        { 4, "Reverse Reverb", { { 2, 0.3f }, { 3, 0.5f }, { 4, 0.7f }, { 5, 0.3f } }, 1.0, {}, true },
        { 5, "Non-Linear Reverb", { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.6f } }, 1.0, {}, true },
        { 6, "Early Reflections", { { 2, 0.5f }, { 3, 0.3f }, { 4, 0.6f } }, 0.5, {}, true },
        { 8, "Overheads", { { 2, 0.5f }, { 3, 0.3f }, { 4, 0.6f }, { 5, 0.5f }, { 6, 0.5f } }, 0.5, {}, true },
        { 9,
          "DiVade",
          { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.5f }, { 5, 0.3f }, { 6, 0.5f }, { 7, 0.3f }, { 8, 0.5f }, { 9, 0.3f } },
          3.0,
          {},
          true },
        // Bands, Root, Detune, Spacing and Key/Rel retune the combs, whose read positions then jump in lines that
        // still ring: not smoothed.
        { 7, "Tuned Resonators", { { 6, 0.3f }, { 7, 0.3f }, { 8, 0.5f }, { 9, 0.5f } }, 2.0, { 2, 3, 4, 5, 10 }, true },
        { 10, "Delay", { { 2, 0.3f }, { 3, 0.3f } }, 3.0, {}, true },
        { 11, "Stereo Delay", { { 2, 0.3f }, { 3, 0.65f } }, 3.0, {}, true },
        { 12, "Long Delay", { { 2, 0.3f }, { 3, 0.3f } }, 5.0, {}, true },
        // Vintage stays at 0, where the wow does not move: with it the sound is random.
        { 13,
          "Tape Delay",
          { { 2, 0.2f }, { 3, 0.5f }, { 6, 0.5f }, { 7, 0.3f }, { 8, 0.6f }, { 9, 0.3f }, { 10, 0.5f } },
          3.0,
          {},
          true },
        { 14, "Ducking Delay", { { 2, 0.3f }, { 3, 0.3f }, { 5, 0.5f }, { 6, 0.5f }, { 7, 0.7f } }, 3.0, {}, true },
        // The modulations stay on their alternating and envelope sides: their random sides make the sound random.
        // Sync, Delay, Grain, Pitch and the modulations take effect at the next grain start, which already
        // cross-fades (new grains at new delays and speeds are the effect's own sound): not step-measured.
        { 15,
          "Grain Delay",
          { { 2, 0.3f }, { 3, 0.3f }, { 6, 0.45f }, { 7, 0.45f }, { 9, 0.45f }, { 10, 0.4f } },
          3.0,
          { 1, 2, 4, 5, 6, 7, 8, 9, 10 },
          true },
        // A Feedback step rebuilds the diffused echoes, whose sum peaks a little above its settled level (1.56
        // times) while their phases settle.
        { 16, "Diffuser Delay", { { 2, 0.3f }, { 3, 0.3f }, { 6, 0.5f } }, 3.0, { 3 }, true },
        { 17, "NuDelay", { { 2, 0.3f } }, 7.0 },
        { 18, "Spring Reverb", { { 1, 0.5f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.5f } }, 4.0 },
        { 20, "Chorus", { { 4, 0.3f } }, 0.1, {}, true },
        { 19,
          "Chorus + Reverb",
          { { 2, 0.4f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.3f }, { 6, 0.1f }, { 7, 0.3f }, { 8, 0.3f }, { 9, 0.3f } },
          3.0,
          {},
          true },
        { 21, "Quad Chorus", {}, 0.2 },
        { 22, "Space Chorus", { { 4, 0.3f }, { 5, 0.3f } }, 0.2, {}, true },
        { 23, "Ensemble", { { 4, 0.5f }, { 5, 0.5f } }, 0.1, {}, true },
        { 30, "Flanger", { { 4, 0.5f } }, 0.2, {}, true },
        // The steps of Step Depth are the effect's own sound (held delays that jump, cross-faded over 64 frames).
        { 31, "Step Flanger", { { 4, 0.5f }, { 6, 0.5f }, { 7, 0.3f } }, 0.2, { 7 }, true },
        { 40, "Phaser", { { 4, 0.5f }, { 5, 0.3f } }, 0.1, {}, true },
        { 41, "Deep Phaser", { { 4, 0.5f }, { 6, 0.7f }, { 7, 0.5f } }, 0.1, {}, true },
        { 42, "Bi-Phaser", { { 4, 0.5f }, { 5, 0.3f } }, 0.1, {}, true },
        { 50, "Pan / Tremolo", { { 4, 0.3f } }, 0.1, {}, true },
        // "C1", the chorus that keeps the most of the dry signal. The depth moves the positions the scanner jumps
        // to, which take effect at its next step: the jumps are the effect's sound.
        { 54, "Scanner Vibrato", { { 0, 4.5f / 6.9f }, { 4, 0.3f } }, 0.1, { 3 }, true },
        // Clean (Dirt 0): a step of Dirt brings in its hard-limited term, whose edges the step measure counts as
        // clicks.
        { 55, "Rotary Speaker", { { 3, 0.0f }, { 4, 0.5f }, { 5, 0.5f }, { 10, 0.5f } }, 0.1, { 3 }, true },
        // Sync, Latency, Delay and Routing move the read taps within the line, which is not smoothed.
        // The preamp stays clean (Drive 0): a step of Drive takes it into its hard clip at +-2, whose edges the
        // step measure counts as clicks.
        { 56,
          "Rotary Speaker 2",
          { { 2, 0.9f }, { 3, 0.0f }, { 4, 0.5f }, { 5, 0.5f }, { 6, 0.5f }, { 9, 0.5f } },
          0.1,
          { 3 },
          true },
        // With feedback, the echoes of the tone's start build up for about two seconds: a step of Sync or Delay
        // whose new read reaches back into them cross-fades to a still-growing echo (0.004 above the steady step
        // after 1.5 s of tone, below 0.0007 after 3 s or more), so the steps come after 3 s. At full feedback the
        // re-shifted echoes settle to a level that stays put, but their largest step wanders by up to 4 % from one
        // half second to the next: the steady sound is taken over two seconds.
        { 60, "Pitch Shift", { { 2, 0.6f }, { 3, 0.4f }, { 5, 0.1f }, { 6, 0.3f }, { 7, 0.3f } }, 2.0, {}, true, 3.0, 2.0 },
        { 61, "Detune", { { 2, 0.7f } }, 0.1, {}, true },
        // A step of Pedal sweeps the resonance across the tone, where the band state passes 0.5 and is folded
        // back to 0.25: the wah's own bite, which the step measure counts as a click.
        { 71, "Wah Pedal", { { 4, 0.3f }, { 5, 0.6f }, { 6, 0.4f } }, 0.1, { 4 }, true },
        // Its sweep at Depth 1 repeats about once a second, so its steady sound is taken over 1.5 s.
        { 72, "TalkBox", { { 4, 0.3f }, { 5, 0.6f }, { 6, 0.5f }, { 7, 0.5f } }, 0.1, {}, true, 1.5, 1.5 },
        { 81,
          "Parametric EQ",
          { { 0, 0.5f }, { 2, 0.55f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.55f }, { 6, 0.6f }, { 7, 0.5f }, { 8, 0.5f }, { 9, 0.5f } },
          0.5 },
        { 110, "Modulate L/R", { { 3, 0.4f }, { 4, 0.4f } }, 0.6, {}, true },
        // "Gramophone 1" at three quarters depth; the vinyl noise is random and left out of the step measures.
        { 106, "Timbre", { { 2, 10.5f / 31.9f }, { 3, 0.75f } }, 2.0, { 5 } },
        // Dynamics: thresholds low enough that the 0.5 test sine is compressed.
        { 90, "Limiter", {}, 0.2, {}, true },
        { 91, "Compressor", { { 2, 0.4f }, { 3, 0.8f } }, 0.2, {}, true },
        // The punch at its fastest attack, where the gain follows a new law at once: a step of Drive, Ratio or
        // Output there is heard as it is made.
        { 93, "Punch", { { 4, 0.0f }, { 5, 0.4f } }, 0.2, {}, true },
        { 94, "Maximizer", { { 0, 0.6f }, { 4, 0.5f } }, 0.2, {}, true },
        { 95, "Gate", { { 2, 0.3f }, { 3, 0.8f } }, 0.2, {}, true },
        { 92, "Multiband", { { 2, 0.6f }, { 4, 0.6f } }, 0.6, {}, true },
        // The pumper places its ducks at the song position each block hands it, so the block size moves them.
        { 57, "Pumper", { { 0, 0.4f }, { 1, 0.3f }, { 2, 0.2f }, { 3, 0.3f }, { 4, 0.3f }, { 6, 0.3f } }, 0.1 },
        // Vintage filter: a sine LFO (its sample-and-hold side is random): LFO Depth crosses over to the random
        // side.
        { 70,
          "Vintage Filter",
          { { 3, 0.4f }, { 5, 0.3f }, { 6, 0.6f }, { 7, 0.6f }, { 9, 0.5f }, { 10, 0.5f }, { 11, 1.0f } },
          0.5,
          { 6 } },
        { 80, "Shelf EQ", { { 2, 0.6f }, { 3, 0.4f } }, 0.5, {}, true },
        { 82, "Hi/Lo Filter", { { 2, 0.2f }, { 3, 0.6f } }, 0.5, {}, true },
        { 85, "Enhancer", { { 0, 0.4f }, { 3, 0.3f }, { 4, 0.5f } }, 0.5, {}, true },
        // Drives: controls move by a share of the distance per frame, set per block, so the block size matters.
        { 101, "Overdrive", { { 3, 0.6f }, { 4, 0.5f } }, 0.1 },
        { 100, "Distortion", { { 3, 0.4f }, { 4, 0.5f }, { 5, 0.3f } }, 0.1 },
        { 104, "Tube Drive", { { 0, 0.6f }, { 2, 0.3f }, { 3, 1.0f } }, 0.1 },
        // A Drive glide moves the fold points across the wave, each a corner of its own.
        { 105, "Waveshaper", { { 2, 0.3f }, { 4, 0.5f } }, 0.1, { 2 } },
        // Rate, Depth and Mode change the held steps and their spacing: the effect's sound.
        { 102, "Bit Reduction", { { 2, 0.6f }, { 3, 0.4f }, { 4, 0.5f } }, 0.1, { 2, 3, 5 } },
        { 51, "Stereo Wider", { { 3, 0.3f }, { 4, 0.4f }, { 5, 0.4f }, { 6, 0.4f } }, 0.05, {}, true },
        { 52, "Stereo Enhancer", { { 4, 0.4f }, { 5, 1.0f }, { 6, 0.4f } }, 0.05, {}, true },
        // Full width (the identity): on the shared measures' decorrelated noise any narrower width peaks lower
        // than a single sample on both sides does.
        { 53, "Stereo Width", { { 0, 1.0f } }, 0.05, {}, true },
        { 108, "Vol", {}, 0.05 },
        { 103, "Amp Simulator", { { 3, 0.3f }, { 4, 0.5f }, { 5, 0.7f } }, 0.8, {}, true },
        // Soft Clip (a switch by its kind, so stepped from end to end) moves the stage filter's corner and the
        // third stage's clamp with it. Drive and Bias glide: on the way the clipped edges are steeper than at
        // either end (Drive 0.8, Bias 0.2).
        { 107, "Amp-Cab", {}, 0.8, { 1 }, true, 1.5, 0.5, { 0, 3 } },
    };
    return rows;
}
} // namespace VANTOR_TEST_OPTIMISATION
} // namespace effect_test
