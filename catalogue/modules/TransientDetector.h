#pragma once

#include "catalogue/modules/FilterSlot.h"

#include <cstdint>

// The level-following pieces shared by the compressors, "Distortion Amp" and "Transient Shaper": a peak
// picker that holds the latest local maximum of a rectified signal, an envelope whose attack slows for large
// rises and whose release quickens for deep drops, and the transient gain built from two slower averages.

// Six words at the start of the module's state.
struct TransientDetectorState
{
    float envelope; // last envelope output; 0.01 after reset
    float lastGain; // the gain the previous block ended with (compressors that use it)
    float lastInput;
    float runningMax;
    float heldPeak;
    std::uint8_t falling;
    std::uint8_t unused[3];
};
static_assert (sizeof (TransientDetectorState) == 24);

// Makes sure the shared one-pole tables are filled and returns the record to its starting values.
void resetTransientDetector (TransientDetectorState& detector);

// Replaces each rectified sample by the value of the last local maximum, updated at the first falling step
// after a rise. A non-finite state starts again from zero.
void peakPicker (TransientDetectorState& detector, float* samples);

// One step of the adaptive envelope: releases with releaseBase - 0.0004 d for a drop of d, attacks with
// attackBase + 0.006 times the rise, never above `ceiling`, and falls back to `fallback` when the
// coefficient would drop below 0.6.
inline float adaptiveEnvelopeCoefficient (float envelope, float input, float attackBase, float releaseBase,
                                          float ceiling, float fallback)
{
    const float d = envelope - input;
    float c = d > 0.0f ? releaseBase - 0.0004f * d : attackBase - 0.006f * d;
    c = c < ceiling ? c : ceiling;
    if (c < 0.6f)
        c = fallback;
    return c;
}

// Runs the adaptive envelope over 64 samples in place from detector.envelope, storing the last value back.
// A non-finite envelope starts again from 0.
void adaptiveEnvelope (TransientDetectorState& detector, float* samples, float attackBase, float releaseBase,
                       float ceiling, float fallback);

// The three low-pass slots of the transient detector.
struct TransientDetectorSlots
{
    FilterSlot peakSmoother;
    FilterSlot mediumAverage;
    FilterSlot slowAverage;
};

void initTransientDetectorSlots (TransientDetectorSlots& slots);

// Turns 64 rectified samples into the transient gain in place: 1 + attackWeight * (rise of the envelope over
// 0.96 times its medium average) + releaseWeight * (shortfall below 1.28 times its slow average).
void transientDetector (TransientDetectorState& detector, TransientDetectorSlots& slots, float* samples,
                        float attackWeight, float releaseWeight);
