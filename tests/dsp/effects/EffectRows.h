#pragma once

#include "tests/dsp/effects/EffectMeasures.h"

#include <vector>

// The built effects as rows of the shared measures: settings that make each of their parameters audible. The
// equaliser's bands boost by 2 dB only: a band swept across the 440 Hz test tone raises it on the way, which
// the transient measure would otherwise count against the sweep.
namespace effect_test
{
inline const std::vector<EffectRow>& builtEffectRows()
{
    static const std::vector<EffectRow> rows = {
        { 0, "Reverb", { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.6f } }, 6.0, {}, true },
        // Pre Del moves the read point of the pre-delay ring: that step is not smoothed.
        { 1, "Hall Reverb", { { 2, 0.3f }, { 3, 0.1f }, { 5, 0.3f }, { 6, 0.3f } }, 3.0, { 3 }, true },
        { 2, "Plate Reverb", { { 2, 0.3f }, { 3, 0.1f }, { 5, 0.3f }, { 6, 0.5f } }, 3.0, { 3 }, true },
        // Pre Del and Size move the read points and sections inside the buffers: not smoothed.
        { 3, "Room Reverb", { { 2, 0.5f }, { 3, 0.1f }, { 4, 0.3f }, { 7, 0.5f }, { 8, 0.5f } }, 3.0, { 3, 7 }, true },
        // Sync and Time start a new window, which fades the wet signal in from silence by design and moves the
        // read point of the delayed copy: not step-measured.
        { 4, "Reverse Reverb", { { 2, 0.3f }, { 3, 0.5f }, { 4, 0.7f }, { 5, 0.3f } }, 1.0, { 1, 2 }, true },
        // A Time change restarts the reverb from silence by design: not step-measured.
        { 5, "Non-Linear Reverb", { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.6f } }, 1.0, { 2 }, true },
        // Time and Room Size move the all-pass sections inside the buffer, which rearranges what it holds: not
        // smoothed.
        { 6, "Early Reflections", { { 2, 0.5f }, { 3, 0.3f }, { 4, 0.6f } }, 0.5, { 2 }, true },
        { 8, "Overheads", { { 2, 0.5f }, { 3, 0.3f }, { 4, 0.6f }, { 5, 0.5f }, { 6, 0.5f } }, 0.5, { 2, 6 }, true },
        // Pre Delay, ER Length and Size move the read points and sections inside the buffers: not smoothed.
        { 9,
          "DiVade",
          { { 2, 0.3f }, { 3, 0.3f }, { 4, 0.5f }, { 5, 0.3f }, { 6, 0.5f }, { 7, 0.3f }, { 8, 0.5f }, { 9, 0.3f } },
          3.0,
          { 3, 7, 9 },
          true },
        { 10, "Delay", { { 2, 0.3f }, { 3, 0.3f } }, 3.0, {}, true },
        { 11, "Stereo Delay", { { 2, 0.3f }, { 3, 0.65f } }, 3.0, {}, true },
        // A Delay of 0.75 reaches back 2.3 s, past the start of the measured tone: its onset comes back as an
        // echo, which the step measure would count as a click of the step.
        { 12, "Long Delay", { { 2, 0.3f }, { 3, 0.3f } }, 5.0, { 2 }, true },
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
        // Sync, Delay, Balance and Diffusion move the all-pass sections inside the buffer, which rearranges what
        // it holds: those steps are not smoothed. A Feedback step rebuilds the diffused echoes, whose sum peaks a
        // little above its settled level (1.56 times) while their phases settle.
        { 16, "Diffuser Delay", { { 2, 0.3f }, { 3, 0.3f }, { 6, 0.5f } }, 3.0, { 1, 2, 3, 4, 6 }, true },
        { 17, "NuDelay", { { 2, 0.3f } }, 7.0 },
        { 18, "Spring Reverb", { { 1, 0.5f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.5f } }, 4.0 },
        // Pre Del moves the read point of the owned reverb's pre-delay ring: not smoothed.
        { 19,
          "Chorus + Reverb",
          { { 2, 0.4f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.3f }, { 6, 0.1f }, { 7, 0.3f }, { 8, 0.3f }, { 9, 0.3f } },
          3.0,
          { 6 },
          true },
        { 21, "Quad Chorus", {}, 0.2 },
        { 81,
          "Parametric EQ",
          { { 0, 0.5f }, { 2, 0.55f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.55f }, { 6, 0.6f }, { 7, 0.5f }, { 8, 0.5f }, { 9, 0.5f } },
          0.5 },
        // "Gramophone 1" at three quarters depth; the vinyl noise is random and left out of the step measures.
        { 106, "Timbre", { { 2, 10.5f / 31.9f }, { 3, 0.75f } }, 2.0, { 5 } },
    };
    return rows;
}
} // namespace effect_test
