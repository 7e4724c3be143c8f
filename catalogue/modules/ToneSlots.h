#pragma once

#include "catalogue/modules/FilterSlot.h"

// The three filters that one "Tone" value T moves together in "Distortion Amp" and "Distortion Overdrive":
// a band-pass from 600 Hz to 6 kHz before the clip, a one-pole high-pass up to 600 Hz and a post filter
// between 24 and 40 kHz on the position scale.
struct ToneSlotPositions
{
    static float highPass (float t) { return 0.6911337f * t; }
    static float post (float t) { return 0.036715467f * t + 0.956271f; }
    static float bandPass (float t) { return 0.16549774f * t + 0.6911337f; }
};

inline void positionToneSlots (FilterSlot& bandPass, FilterSlot& highPass, FilterSlot& post, float t)
{
    setSlotFrequency (highPass, ToneSlotPositions::highPass (t));
    setSlotFrequency (post, ToneSlotPositions::post (t));
    setSlotFrequency (bandPass, ToneSlotPositions::bandPass (t));
}
