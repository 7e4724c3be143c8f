/*
 * Sweeps the coefficient of an all-pass chain in each channel and mixes the chain's output with
 * the input, which cuts moving notches. Parameter changes set targets; the control update lets
 * working copies follow them, moves the phase and aims each channel's coefficient, and a shared
 * block loop glides there while it filters. The two renders differ only in the function they hand
 * that loop to form the output sample.
 */
#include "dsp/effects/modulation/PhaserFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <cmath>

MorFX_Phaser::MorFX_Phaser()
    : SweptEffect ({ { kindMix, kindPercent, kindRate, kindDepth, kindFeedback, kindPhase, kindPercent },
                     { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f },
                     "Phaser",
                     { nullptr, nullptr, nullptr, nullptr, nullptr, "Stereo", "Centre" } })
{
    applyStoredParameters();
}

void MorFX_Phaser::prepare()
{
    const float rate = sampleRate;
    phase = 0.0f;
    for (auto& c : channels)
        c = Channel {};
    countdown = 1;
    stepFollower = followerCoefficient (0.05f, rate, controlStep);
    frameFollower = followerCoefficient (0.05f, rate);
}

void MorFX_Phaser::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: cookMix (v, 1.0f); break;
        case rateAlias:
        // 64 is the 32 frames between updates times the cycle's length of 2.
        case rateIndex: cookRate (v, 64.0f); break;
        // The square law gives finer control at small depths: at 48 kHz a value of 0.5 gives about
        // 0.133, and 1 gives 0.533.
        case depthIndex: sweep = (160.0f * v) * (160.0f * v) / sampleRate; break;
        // An all-pass chain has gain 1 at every frequency, so a loop gain of at most 0.97 still
        // lets the feedback die away.
        case feedbackIndex: feedback = 0.97f * v; break;
        case stereoIndex: offset = 2.0f * v; break;
        case centreIndex:
        {
            const float c = 29.5f * v;
            // At 48 kHz this runs from about -0.99 at 0 to -0.45 at 1.
            centre = (c * c * c + 500.0f) / sampleRate - 1.0f;
            break;
        }
        default: break;
    }
}

void MorFX_Phaser::controlUpdate() noexcept
{
    sweepNow += (sweep - sweepNow) * stepFollower;
    centreNow += (centre - centreNow) * stepFollower;
    offsetNow += (offset - offsetNow) * stepFollower;
    phase = wrapPhaseFrom (phase + phaseStep, -1.0f, 2.0f);
    // With the phase at 0.6 and an offset of 1, q is 1.6 and wraps to -0.4, so the channels take
    // 0.36 and 0.16 of the sweep.
    float q = phase + offsetNow;
    if (q > 1.0f)
        q -= 2.0f;
    const float targets[2] = { stableCoefficient (phase * phase * sweepNow + centreNow),
                               stableCoefficient (q * q * sweepNow + centreNow) };
    for (int ch = 0; ch < 2; ++ch)
        channels[ch].increment = (targets[ch] - channels[ch].coefficient) / static_cast<float> (controlStep);
}

void MorFX_Phaser::beginBlock (int count)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    // The ramps are handled above; these four followers must jump by themselves, or a settling
    // block would glide in from old settings.
    if (blockSettles)
    {
        sweepNow = sweep;
        centreNow = centre;
        offsetNow = offset;
        feedbackNow = feedback;
    }
}

// The block loop both phasers share: the control updates, the swept chain with its feedback per channel, and
// the gains' and loop's ramps. `out (channel, input, chain output)` gives the frame's output sample.
template <typename Output>
void MorFX_Phaser::sweepChains (float* frames, int count, Output&& out) noexcept
{
    // Comes before the loop, because a control update on the first frame already reads the working
    // values it may settle.
    beginBlock (count);
    for (int i = 0; i < count; ++i)
    {
        if (--countdown <= 0)
        {
            countdown = controlStep;
            controlUpdate();
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& c = channels[ch];
            const float in = boundedInput (frames[2 * i + ch]);
            c.coefficient += c.increment;
            // The loop closes through the previous frame's chain output, so this frame's result
            // never depends on itself.
            float y = in + feedbackNow * c.feedbackSample;
            for (auto& s : c.state)
                y = allPassStage (y, c.coefficient, s);
            c.feedbackSample = y;
            frames[2 * i + ch] = out (c, in, y);
        }
        // The gains and the feedback move only after both channels are done, so left and right of
        // one frame share the same values.
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * frameFollower;
    }
}

void MorFX_Phaser::render (float* frames, int count, double, bool*)
{
    sweepChains (frames, count, [this] (Channel&, float in, float y) { return in * dry.value + y * wet.value; });
}

void MorFX_BiPhaser::render (float* frames, int count, double, bool*)
{
    // The phaser's mix runs through a second chain on the same coefficient.
    sweepChains (frames, count,
                 [this] (Channel& c, float in, float y)
                 {
                     const float g = in * dry.value + y * wet.value;
                     float y2 = g;
                     for (auto& s : c.second)
                         y2 = allPassStage (y2, c.coefficient, s);
                     // The mix gains act a second time here: with dry at 0.5, the part of the
                     // input that skips both chains arrives at 0.25. This chain lies outside the
                     // feedback loop, which took its sample from the first.
                     return g * dry.value + y2 * wet.value;
                 });
}

void MorFX_BiPhaser::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == effectNameIndex)
        copyText (text, capacity, "Bi-Phaser");
    else
        MorFX::getParameterName (index, text, capacity);
}

void MorFX_Phaser::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    formatParameterDisplay (index, text, capacity, value);
}
