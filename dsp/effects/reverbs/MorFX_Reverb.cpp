/*
 * Runs a mono, band-limited copy of the input through four chained all-pass sections and four
 * delay lines that feed one another, then takes different signs and line pairs for left and right.
 * The lengths depend only on the sample rate, so parameter changes need no fade or clearing here;
 * the gains and filter coefficients glide instead. Within a frame, the diffuser must run before
 * the lines, and the write positions step down last.
 */
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/reverbs/FourLineFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>

MorFX_Reverb::MorFX_Reverb()
    : MorFX (withTexts ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp },
                          { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f },
                          "Reverb",
                          { nullptr, nullptr, "Time", "Low EQ", "High EQ" } },
                        { { timeParameter, &reverbTimeText } }))
{
    applyStoredParameters();
}

void MorFX_Reverb::prepare()
{
    const float rate = sampleRate;
    a1 = a2 = a3 = a4 = 0.0f;
    core.prepare (rate);
    for (auto* glide : { &loopGainNow, &highNow, &lowNow })
        glide->setRate (rate);
}

void MorFX_Reverb::computeLengths() noexcept
{
    shortLength = FourLineCore::shortLength (sampleRate);
    mainLength = FourLineCore::mainLength (sampleRate);
    float share = 1.0f;
    for (std::size_t k = 0; k < 4; ++k)
    {
        // At least 1 frame, so that a section's read never falls on the cell it is about to write.
        // A shortLength of 2297 gives 2297, 1807, 1422 and 1119.
        diffuserLengths[k] = std::max (1, static_cast<int> (share * shortLength));
        share *= 0.787f;
    }
    share = 1.0f;
    for (std::size_t k = 0; k < 4; ++k)
    {
        tapLengths[k] = std::max (1, static_cast<int> (share * mainLength));
        share *= 0.79f;
    }
}

void MorFX_Reverb::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case timeParameter: loopGain = FourLineCore::loopGain (v); break;
        case lowEqParameter: lowCoefficient = std::min (2000.0f * v / sampleRate, 1.0f); break;
        case highEqParameter:
            // The cube keeps the lower half of the range gentle: at 48 kHz a value of 0.5 gives 1
            // - exp(-21250 / 48000), about 0.36, and 1 gives about 0.88.
            highCoefficient = 1.0f - std::exp (-(10000.0f + 90000.0f * v * v * v) / sampleRate);
            break;
        default: break;
    }
    computeLengths();
}

void MorFX_Reverb::render (float* frames, int count, double, bool* silent)
{
    const float dryTarget = FourLineCore::dryGain (mix, tag == sendEffectTag);
    const float wetTarget = FourLineCore::wetGain (mix, loopGain);
    followTargets (blockSettles, count, { { &wetGain, wetTarget }, { &dryGain, dryTarget } },
                   { { &loopGainNow, loopGain }, { &highNow, highCoefficient }, { &lowNow, lowCoefficient } });

    const int c = core.inputLength, d = core.lineLength;
    float* in = core.input.data();
    float* l1 = core.lines[0].data();
    float* l2 = core.lines[1].data();
    float* l3 = core.lines[2].data();
    float* l4 = core.lines[3].data();
    // Write positions step down, so older samples lie at higher places. One subtraction is enough
    // only while the sum stays below twice the length: 90 + 25 in a ring of 100 gives 15.
    const auto wrap = [] (int p, int length) noexcept { return p >= length ? p - length : p; };
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        // Band-limiting: two high-pass-minus-low-pass stages.
        const float hi = highNow.next(), lo = lowNow.next();
        float signal = core.bandLimit (xL, xR, hi, lo, sampleTime);

        // Four lattice all-pass sections of gain 0.6 chained along the input buffer from its write position.
        int near = core.inputWrite;
        for (int k = 0; k < 4; ++k)
        {
            const int far = wrap (near + diffuserLengths[static_cast<std::size_t> (k)], c);
            // The old value at far is read before the next section, which starts there, overwrites
            // it; this lets one buffer hold the whole chain. A lone 1 entering an empty section
            // gives y = -0.6 and stores 1 - 0.36 = 0.64.
            const float y = in[far] - 0.6f * signal;
            in[near] = signal + 0.6f * y;
            signal = y;
            near = far;
        }
        const float o = signal;

        const float g = loopGainNow.next();
        const float t1 = l1[wrap (core.lineWrite + tapLengths[0], d)];
        const float t2 = l2[wrap (core.lineWrite + tapLengths[1], d)];
        const float t3 = l3[wrap (core.lineWrite + tapLengths[2], d)];
        const float t4 = l4[wrap (core.lineWrite + tapLengths[3], d)];
        // Saved because a2, a3 and a4 are overwritten below, while the first three lines need
        // their values from the frame before. Only the fourth line is fed purely from this frame's
        // results.
        const float p2 = a2, p3 = a3, p4 = a4;
        a1 = g * t1 + o;
        l1[core.lineWrite] = p2 + p3;
        a2 = g * t2 + o;
        l2[core.lineWrite] = p4 + a1;
        a3 = g * t3 + o;
        l3[core.lineWrite] = a1 - p4;
        a4 = g * t4 + o;
        l4[core.lineWrite] = a2 - a3;

        frame[0] = (a2 + t3) * wetGain.value + xL * dryGain.value;
        frame[1] = xR * dryGain.value - (t4 + a1) * wetGain.value;
        wetGain.advance();
        dryGain.advance();

        core.stepDown();
    }

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}
