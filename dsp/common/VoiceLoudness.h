#pragma once

#include <algorithm>

// The loudness of the voices that voice stealing compares, refreshed for every active voice after every
// sub-block: inline, so that the refresh is a few instructions a voice rather than two calls.

// The loudness contribution of one voice:
// `voiceState` 3 is finished (0), 2 released (level x 0.1 x weight), 1 (level x 0.5 x weight); any other
// state counts as full weight while the key is held or sustained, else level x 0.5 x weight.
inline float voiceLoudnessContribution (int voiceState, float ampEnvelopeLevel, float slotWeight, int keyState)
{
    switch (voiceState)
    {
        case 3: return 0.0f;
        case 2: return ampEnvelopeLevel * 0.1f * slotWeight;
        case 1: return ampEnvelopeLevel * 0.5f * slotWeight;
        default: return keyState != 0 ? slotWeight : ampEnvelopeLevel * 0.5f * slotWeight;
    }
}

// The estimate of a voice: its contribution, at most 1.
inline float voiceLoudnessEstimate (float contribution)
{
    return std::min (1.0f, contribution);
}

// The slot's weight decays by this factor at every refresh.
constexpr float voiceLoudnessDecay = 0.999f;
