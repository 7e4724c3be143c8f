/*
 * Turns a block of rectified samples into a gain curve in place. transientDetector chains the
 * stages: held peaks are smoothed, followed by the adaptive envelope, and compared with two slower
 * averages of that envelope. The detector record and the filter slots carry state from block to
 * block, so blocks must arrive in order, after both the record and the slots have been
 * initialised.
 */
#include "catalogue/modules/TransientDetector.h"

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

#include <cmath>

void resetTransientDetector (TransientDetectorState& detector)
{
    onePoleTables();
    detector = TransientDetectorState {};
    detector.envelope = 0.01f;
}

void peakPicker (TransientDetectorState& detector, float* samples)
{
    float p = detector.lastInput;
    float h = detector.runningMax;
    float o = detector.heldPeak;
    bool f = detector.falling != 0;
    if (! (std::isfinite (p) && std::isfinite (h) && std::isfinite (o)))
    {
        p = h = o = 0.0f;
        f = false;
    }
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        const float x = samples[k];
        // A rise after a fall restarts the maximum, and the held peak changes only on the first
        // falling step. From a zero state, 0.2, 0.8, 0.5, 0.6, 0.3 gives 0, 0, 0.8, 0.8, 0.6.
        const float held = f ? (x > p ? x : h) : (x > h ? x : h);
        const float peak = (! f && p > x) ? held : o;
        samples[k] = peak;
        f = p > x;
        p = x;
        h = held;
        o = peak;
    }
    detector.lastInput = p;
    detector.runningMax = h;
    detector.heldPeak = o;
    detector.falling = f ? 1 : 0;
}

void adaptiveEnvelope (TransientDetectorState& detector, float* samples, float attackBase, float releaseBase,
                       float ceiling, float fallback)
{
    float u = detector.envelope;
    if (! std::isfinite (u))
        u = 0.0f;
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        const float e = samples[k];
        const float c = adaptiveEnvelopeCoefficient (u, e, attackBase, releaseBase, ceiling, fallback);
        u = (1.0f - c) * e + c * u;
        samples[k] = u;
    }
    detector.envelope = std::isfinite (u) ? u : 0.0f;
}

void initTransientDetectorSlots (TransientDetectorSlots& slots)
{
    initFilterSlot (slots.peakSmoother, 1, 1, false, 0.84029293f, 0.0f, 0.0f);
    initFilterSlot (slots.mediumAverage, 1, 0, false, 0.493634f, 0.0f, 0.0f);
    initFilterSlot (slots.slowAverage, 1, 0, false, 0.40899318f, 0.0f, 0.0f);
}

void transientDetector (TransientDetectorState& detector, TransientDetectorSlots& slots, float* samples,
                        float attackWeight, float releaseWeight)
{
    const OnePoleTables& t = onePoleTables();
    peakPicker (detector, samples);
    runFilterSlot (slots.peakSmoother, samples);
    adaptiveEnvelope (detector, samples, t.e[1], t.e[3], t.e[2], t.e[1]);

    float medium[moduleBlockFrames];
    float slow[moduleBlockFrames];
    // The averages filter in place, so each needs its own copy while samples keeps the envelope.
    for (int k = 0; k < moduleBlockFrames; ++k)
        medium[k] = slow[k] = samples[k];
    runFilterSlot (slots.mediumAverage, medium);
    runFilterSlot (slots.slowAverage, slow);

    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        const float e = samples[k];
        const float a = 0.96f * medium[k];
        const float b = 1.28f * slow[k];
        // The margins leave both terms active on a steady level: with all three at 0.5, rise is
        // 0.02 and fall is 0.14.
        const float rise = e > a ? e - a : 0.0f;
        const float fall = b > e ? b - e : 0.0f;
        const float g = 1.0f + attackWeight * rise + releaseWeight * fall;
        samples[k] = std::isfinite (g) ? g : 1.0f;
    }
}
