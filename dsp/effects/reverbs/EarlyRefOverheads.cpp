/*
 * Adds short ambiences to stereo audio by sending a filtered mono sum through lattice sections
 * that share one ring buffer. Each render lets beginBlock set the glide targets, then works frame
 * by frame: geometryShare, input filters, sections in order, crossfade, one step down the ring.
 * The base applyParameter turns settings into coefficients and the spacing, from which each effect
 * derives its section lengths. Wanted lengths are kept apart from those in use and, outside a
 * settling block, take over only through geometryShare.
 */
#include "dsp/effects/reverbs/EarlyRefOverheads.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>

AmbienceReverb::AmbienceReverb (float seconds, float scale, const char* name, std::initializer_list<const char*> names)
    : MorFX (withTexts (
        withNames ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp }, { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f } },
                   name, names),
        { { timeParameter, &squareMillisecondsText<250> } })),
      bufferSeconds (seconds),
      lowScale (scale)
{
}

void AmbienceReverb::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    lowPass = highPass = 0.0f;
    bufferLength = static_cast<int> (bufferSeconds * rate);
    resizeAndClear (buffer, bufferLength);
    highNow.setRate (rate);
    lowNow.setRate (rate);
    gainNow.setRate (rate);
    geometryDip.setRate (rate, 0.01f);
}

float AmbienceReverb::geometryShare (bool moveWanted, bool& moveNow) noexcept
{
    const float share = geometryDip.next (moveWanted, moveNow);
    // Has to happen before the frame's sections run, so that they read an empty ring with the new
    // lengths and not old sound at wrong delays.
    if (moveNow)
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    return share;
}

void AmbienceReverb::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        // A whole number of frames, never under 10: at 48 kHz v = 0.5 gives 310 and v = 1 gives
        // 1210.
        case timeParameter: spacing = std::floor (0.025f * sampleRate * v * v) + 10.0f; break;
        case lowEqParameter: lowCoefficient = lowCutCoefficient (lowScale, v, sampleRate); break;
        case highEqParameter: highCoefficient = dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        default: break;
    }
}

bool AmbienceReverb::beginBlock (int count) noexcept
{
    const bool settleNow = blockSettles;
    followTargets (settleNow, count, { { &mixNow, mix } },
                   { { &highNow, highCoefficient }, { &lowNow, lowCoefficient }, { &gainNow, sectionGain } });
    // Drops a fade under way, as the caller puts its wanted lengths in force at once when this
    // returns true.
    if (settleNow)
        geometryDip.reset();
    return settleNow;
}

// ---------------------------------------------------------------------------------------------------------

MorFX_EarlyRef::MorFX_EarlyRef()
    : AmbienceReverb (0.2f, 2000.0f, "Early Reflections", { nullptr, nullptr, "Time", "Low EQ", "High EQ" })
{
    applyStoredParameters();
}

void MorFX_EarlyRef::applyParameter (int index)
{
    AmbienceReverb::applyParameter (index);
    // Longer spacing gets less gain, from 0.9 down to 0.5; staying under 1 keeps the recursive
    // sections from building up.
    if (index == timeParameter)
        sectionGain = 0.9f - 0.4f * storedValue (index);
}

void MorFX_EarlyRef::render (float* frames, int count, double, bool*)
{
    const bool settleNow = beginBlock (count);

    const float shares[5] = { 0.3747f, 0.2823f, 0.7309f, 1.0f, 0.913f };
    const int n = std::max (bufferLength, 2);
    // The lengths add up to about 3.3 times the spacing: under 4000 frames at 48 kHz and full
    // Time, in a ring of 9600.
    for (std::size_t k = 0; k < 5; ++k)
        lengths[k] = sectionLength (shares[k] * spacing, n);
    if (settleNow)
        lengthsInUse = lengths;

    float* ring = buffer.data();
    for (int i = 0; i < count; ++i)
    {
        const float share = geometryShare (lengthsInUse, lengths);
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        lowPass += (xL + xR - lowPass) * highNow.next();
        const float u = lowCutStep (highPass, lowPass, lowNow.next(), sampleTime) * share;

        const float k = gainNow.next();
        // Carried from one section to the next, so the calls below must keep their order.
        int near = writeIndex;
        float b = latticeSection (ring, n, near, lengthsInUse[0], 0.83333f * k, u);
        b = latticeSection (ring, n, near, lengthsInUse[1], 0.83333f * k, b);
        b = latticeSection (ring, n, near, lengthsInUse[2], k, b);
        const float c = latticeSection (ring, n, near, lengthsInUse[3], k, b);
        const float d = latticeSection (ring, n, near, lengthsInUse[4], k, b);

        // share also scales the wet part, so a change of lengths fades to the dry signal, not to
        // silence.
        const float m = mixNow.value * share;
        frame[0] = xL + (d - xL) * m;
        frame[1] = xR + (c - xR) * m;
        mixNow.advance();
        stepDown (writeIndex, n);
    }
}

// ---------------------------------------------------------------------------------------------------------

MorFX_Overheads::MorFX_Overheads()
    : AmbienceReverb (0.5f, 4000.0f, "Overheads",
                      { nullptr, nullptr, "Time", "Low EQ", "High EQ", "Diffusion", "Room Size" })
{
    applyStoredParameters();
}

void MorFX_Overheads::applyParameter (int index)
{
    AmbienceReverb::applyParameter (index);
    const float v = storedValue (index);
    if (index == diffusionParameter)
        sectionGain = 0.3f * v + 0.3f;
    else if (index == roomSizeParameter)
        growth = 0.4f * v + 0.75f;
    // Runs for each index, since Time alters spacing in the base class and Room Size alters
    // growth.
    computeLengths();
}

void MorFX_Overheads::computeLengths() noexcept
{
    const float r = growth, t = spacing;
    const float e1 = t * r;
    const float e2 = e1 * (r - 0.03f);
    const float e3 = e2 * r * (0.807f * r);
    const float e4 = e3 * r * (r - 0.07f);
    // Each pair holds a length and r times it. With r = 1 the pairs are t, 0.97 t, about 0.783 t
    // and 0.728 t; at r = 1.15 the last length reaches 1.96 t.
    const float raw[8] = { t, e1, e2, e2 * r, e3, e3 * r, e4, r * e4 };
    const int n = std::max (bufferLength, 2);
    for (std::size_t k = 0; k < 8; ++k)
        lengths[k] = sectionLength (raw[k], n);
}

void MorFX_Overheads::render (float* frames, int count, double, bool*)
{
    const bool settleNow = beginBlock (count);

    const int n = std::max (bufferLength, 2);
    if (settleNow)
        lengthsInUse = lengths;
    float* ring = buffer.data();
    for (int i = 0; i < count; ++i)
    {
        const float share = geometryShare (lengthsInUse, lengths);
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        lowPass += (0.5f * (xL + xR) - lowPass) * highNow.next();
        const float h = lowCutStep (highPass, lowPass, lowNow.next(), sampleTime) * share;

        const float k = gainNow.next();
        int near = writeIndex;
        float x = h;
        float chainOut[2][2];
        for (std::size_t chain = 0; chain < 2; ++chain)
        {
            // The second chain starts again from h while near runs on, so its sections lie beyond
            // the first chain's.
            x = h;
            for (std::size_t s = 0; s < 4; ++s)
            {
                x = latticeSection (ring, n, near, lengthsInUse[4 * chain + s], k, x);
                if (s >= 2)
                    chainOut[chain][s - 2] = x;
            }
        }
        const float iOut = chainOut[0][0], jOut = chainOut[0][1], oOut = chainOut[1][0], qOut = chainOut[1][1];
        // Widens the image: with qOut - iOut = 0.4 and jOut + oOut = 0.2, r is 0.1 and the sides
        // become 0.5 and 0.1, twice the difference at the same sum.
        const float r = (qOut - iOut - (jOut + oOut)) * 0.5f;
        const float wetL = qOut - iOut + r;
        const float wetR = jOut + oOut - r;

        const float m = mixNow.value * share;
        frame[0] = xL + (wetL - xL) * m;
        frame[1] = xR + (wetR - xR) * m;
        mixNow.advance();
        stepDown (writeIndex, n);
    }
}
