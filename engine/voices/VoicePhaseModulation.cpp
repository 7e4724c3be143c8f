// Render kind 4: a carrier with two sine-like modulators.
#include "dsp/common/Random.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceWavetableItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace voice_dsp;

namespace
{
using F = PartFloat;

constexpr int velSensId = 36; // "Vel->Decay", read as stored

// A 23-bit phase as -1..1: the bits become the mantissa of a number in [2, 4).
inline float bipolarPhase (std::int32_t phase) noexcept
{
    // 0x40000000 is the bit pattern of 2.0f, so phase 0 gives -1, 0x400000 gives 0 and the highest
    // phase falls just short of 1. The mask also wraps a negative phase into range.
    const std::uint32_t bits = 0x40000000u | (static_cast<std::uint32_t> (phase) & 0x7FFFFFu);
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x - 3.0f;
}

// Velocity and key scaling of one modulator.
float modulatorScale (const PartSettings& s, F sense, F low, F breakpoint, F high, float velocity, float k)
{
    const float half = (velocity + 1.0f) * 0.5f;
    // With sense at 0 the factor is 0.5 at every velocity. With sense at 1, velocity 1 gives 1.0
    // and velocity 0 gives 0.25.
    const float vf = (half * half - 0.5f) * s.get (sense) + 0.5f;
    const float b = s.get (breakpoint);
    const float scale = k > b ? s.get (high) : s.get (low);
    // An exponent of 12 doubles the level, and the cap of 24 holds the rise to about four times.
    // At the breakpoint itself k - b is 0, so either slope gives 1.
    return vf * std::exp (std::min (24.0f, scale * (k - b)) * 0.0577622f);
}

float ratioOf (float coarse, float fine, float k)
{
    // A low fine value on a low ratio is a fixed offset rather than part of the ratio.
    if (coarse < 2.1f && fine < 0.02f)
        fine *= std::exp ((60.0f - k) * semitone);
    // v.pitch counts 2 per cycle while a modulator phase counts 2^23, hence the factor 2^22. At
    // ratio 1 and pitch 0.01 the step is about 41943 units, 1/200 of a cycle, the same as a
    // carrier that follows the pitch.
    return (coarse + fine) * 4194304.0f;
}

} // namespace

namespace voice_detail
{
void startPhaseModulation (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                           const VoiceStartRequest& request)
{
    const PartSettings& s = part.settings();
    VoicePhaseModState& m = v.kinds.phaseMod;
    const float k = static_cast<float> (request.key + context.transpose);
    const float velocity = v.noteValues.velocity;

    // The carrier phase spans 2 per cycle.
    v.tone.rootPitch = part.basePitch() + voice_wavetable_item::ln2;

    const float r = randomBipolar();
    const float j = finiteOr (
        r * s.get (F::randomStart) * 0.5f + s.get (F::startPoint) - s.get (F::velocityToStart) * velocity, 0.0f);
    // Modulators and carrier start from the one position j. A negative j needs no folding here,
    // because the phases are masked when they advance.
    m.phase[0] = m.phase[1] = truncate (j * 8388607.0f);
    m.carrierPhase = j * 0.5f;
    m.increment[0] = m.increment[1] = 0;

    m.ratio[0] = ratioOf (s.get (F::fmRatio1), s.get (F::fmFine1), k);
    m.ratio[1] = ratioOf (s.get (F::fmRatio2), s.get (F::fmFine2), k)
                 * std::exp (s.get (F::fmKeytrack2) * semitone * (60.0f - k));

    const float scale1 = modulatorScale (s, F::fmVelocitySense1, F::fmLowScale1, F::fmBreakpoint1, F::fmHighScale1,
                                         velocity, k);
    // Modulator 1 has two uses under one scale: through mixes it straight into the output, depth
    // bends the carrier.
    m.through = scale1 * s.get (F::fmThruMix);
    m.depth = scale1 * s.get (F::fmDepth1);
    const float index = modulatorScale (s, F::fmVelocitySense2, F::fmLowScale2, F::fmBreakpoint2, F::fmHighScale2,
                                        velocity, k)
                        * s.get (F::fmDepth2);

    // Above 1 the index rises to its full value: 1.5 starts at half. Otherwise it starts full and
    // falls to the square of the level: 0.5 ends at a quarter. The 1e-8 keeps a level of 0 from
    // letting the index decay towards denormals.
    const float envLevel = s.get (F::fmEnvLevel);
    if (envLevel > 1.0f)
    {
        m.indexTarget = index;
        m.index = (2.0f - envLevel) * index;
    }
    else
    {
        m.index = index;
        m.indexTarget = (envLevel * envLevel + 1e-8f) * index;
    }
    // The cap at 1 stops an update from stepping past the target.
    m.indexCoefficient = std::min (1.0f, std::exp ((0.5f - part.getParameter (velSensId)) * velocity * 8.0f)
                                             * s.get (F::fmEnvRate));

    const float lowCarrier = s.get (F::fmLowCarrier);
    // A positive setting gives a carrier rate independent of the key. The -1 tells the control
    // update in the render loop to use v.pitch instead.
    m.lowCarrierIncrement = lowCarrier > 0.0f
                                ? (randomBipolar() * s.get (F::randomStart) + 1.0f) * lowCarrier * v.links.samplePeriod
                                : -1.0f;
    m.carrierIncrement = 0.0f;
    m.amount = 1.0f;
}

void renderPhaseModulation (MorrowVoice& v, float* bus, int n)
{
    VoicePhaseModState& m = v.kinds.phaseMod;
    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
        {
            v.updateControl();
            m.amount = std::exp ((std::min (v.timbre, 1.0f) - 1.0f) * 3.0f);
            // The increments are derived after updateControl() so that they use the pitch it
            // leaves behind, and they hold until the next update.
            m.increment[0] = truncate (v.pitch * m.ratio[0]);
            m.increment[1] = truncate (v.pitch * m.ratio[1]);
            m.index += (m.indexTarget - m.index) * m.indexCoefficient;
            m.carrierIncrement = m.lowCarrierIncrement > 0.0f ? m.lowCarrierIncrement : v.pitch;
            // The index feeds back into itself, so a non-finite value would otherwise last for the
            // rest of the note.
            if (! std::isfinite (m.index))
                m.index = 0.0f;
        }

        // The sum is unsigned because signed overflow is undefined; the mask then wraps it to one
        // cycle.
        for (int j = 0; j < 2; ++j)
            m.phase[j] = static_cast<std::int32_t> (
                (static_cast<std::uint32_t> (m.phase[j]) + static_cast<std::uint32_t> (m.increment[j])) & 0x7FFFFFu);
        const float m1 = bipolarPhase (m.phase[0]);
        const float m2 = bipolarPhase (m.phase[1]);
        // The cubic is 0 at -1, 0 and 1, with equal slopes at both ends, so the wrap makes no
        // jump. Its peak is about 0.385.
        const float s1 = m1 - m1 * m1 * m1;
        const float s2 = m2 - m2 * m2 * m2;

        float e = (s2 * m.index + s1 * m.depth) * m.amount + m.carrierPhase + m.carrierIncrement;
        if (! std::isfinite (e))
            e = 0.0f;
        // Whole periods out of -1..1 (a fold by steps of 2).
        if (e > 1.0f || e < -1.0f)
            e -= 2.0f * std::floor ((e + 1.0f) * 0.5f);
        // The stored phase includes the modulation, so the modulators change the carrier's speed
        // and their effect accumulates. As an example of the fold, 2.5 becomes 0.5 and -1.2
        // becomes 0.8.
        m.carrierPhase = e;

        const float e2 = e * e;
        // The polynomial approximates sin(pi e) / pi: it is 0 at -1, 0 and 1 and peaks near 0.33,
        // not 1.
        const float out = e * (1.0f + e2 * (-1.5f + 0.5f * e2)) + s1 * m.through;
        v.lastSample = out;
        voice_chain::monoFrame<true, true> (v, out, bus + 2 * i);
    }
}
} // namespace voice_detail
