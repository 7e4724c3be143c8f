/*
 * Turns a stereo signal into a square wave at the level of its envelope and mixes that with the
 * dry input. prepare sizes the work buffers, derives the rate-dependent constants and replays the
 * stored parameters through setParameter, which designs the filters and sets the gains. process
 * handles the silence flags and splits long blocks; processFrames then runs input filters,
 * detector, square generator, output filters and mix in that order. Detector state carries over
 * from one piece and one call to the next, so frames must arrive in sequence.
 */
#include "catalogue/framework/DiodeClip.h"

#include "catalogue/framework/catalogue/Catalogue.h"
#include "catalogue/framework/catalogue/DiodeClipTypes.h"

#include <algorithm>
#include <cmath>

namespace Halden::T4M
{
namespace
{
constexpr float envelopeFloor = 1.0e-8f;
// The detector (envelope, quantiser and tracker) follows the input only up to +24 dBFS: one wild sample must
// not hold the square wave's level far above any real signal for the seconds the slowest envelope takes to
// fall, nor the tracker at one sign for most of a second.
constexpr float detectorCeiling = 15.848932f;

// The dry path passes what it gets, except values that are not finite: those are silence.
float finiteOrSilence (float v)
{
    return std::isfinite (v) ? v : 0.0f;
}

float squareOf (float d, float envelope)
{
    return d < 0.0f ? -envelope : envelope;
}
} // namespace

DiodeClip::DiodeClip (uint64_t nodeTag, T4HostContext* hostContext) : T4Effect (nodeTag, hostContext)
{
    catalogue::buildCatalogue();
    squareFilter.reset();
    setParameterTable (catalogue::diodeClipTable(), catalogue::diodeClipRowCount, catalogue::diodeClipRowCount);
}

DiodeClip::~DiodeClip() = default;

bool DiodeClip::prepare (T4HostContext* newContext)
{
    T4Effect::prepare (newContext);

    // The clipper's tail is one second.
    const float tail = std::trunc (sampleRate);
    // NaN is tested before the clamp because converting it to an integer is undefined; the upper
    // bound keeps the result inside int32_t.
    tailLength = std::isnan (tail) ? 0 : (int32_t) std::clamp (tail, 0.0f, 1.0e9f);

    const int32_t maxBlock = context != nullptr ? std::max (context->maxBlock, 0) : 0;
    bufferLeft.resize (maxBlock + 1, 0, true);
    bufferRight.resize (maxBlock + 1, 0, true);

    for (SmoothedBiquad* f : { &inputHighPass1, &inputHighPass2, &outputHighPass, &outputLowPass })
    {
        f->prepare (sampleRate);
        f->smoothingEnabled = false;
    }

    squareFilter.mode = 0;
    squareFilter.reset();
    squareFilter.setCutoffResonance (0.45f, 0.0f);

    // These two values make the very first frame refresh the hold length and capture a sample: the
    // counter drops to 0 and the phase to 0.5 - 1 = -0.5.
    holdUpdateCounter = 1;
    holdPhase = 0.5f;
    trackLeft = trackRight = 0.0f;
    holdMax = sampleRate / 440.0f;
    const float period = std::trunc (sampleRate * 0.00073f);
    // At 48000 Hz this is trunc (35.04) = 35 frames. The lower bound of 1 matters: a counter
    // reloaded with 0 would be decremented past zero and the refresh would stop.
    holdUpdatePeriod = std::isnan (period) ? 1 : (int32_t) std::clamp (period, 1.0f, 1.0e9f);
    trackCoeff = inverseRate * 100.0f;
    // 4.60517 is ln 100, so exp of this is 1 / (inverseRate * 50000): 1.92 frames for an
    // inverseRate of 1/96000, and 0.96, later raised to 1, for 1/48000.
    holdLogLength = -std::log (inverseRate * 500.0f) - 4.60517f;
    holdLength = std::max (1.0f, holdLogLength);

    quantOffset = catalogue::diodeClipTypes().quantiserOffset.toPlain (0.5f) + 100.0f;
    heldLeft = heldRight = 0.0f;
    quantScale = std::exp (15.942f);
    quantStep = quantScale < 4.0f ? 0.25f : 1.0f / quantScale;

    // Every filter designed at once from the stored values, without ramps.
    for (int i = 0; i < rowCount; ++i)
        setParameter (i, values[(size_t) i]);

    for (SmoothedBiquad* f : { &inputHighPass1, &inputHighPass2, &outputHighPass, &outputLowPass })
        f->smoothingEnabled = true;

    envLeft = envRight = envelopeFloor;
    // Starts at the target the loop above has just set, so the level does not glide in from an old
    // value.
    levelCurrent = levelTarget;
    prevDiffLeft = prevDiffRight = 0.0f;
    return true;
}

float DiodeClip::plainValueOf (int index) const
{
    const qdParameterType* type = table[index].type;
    return type != nullptr ? type->toPlain (values[(size_t) index]) : values[(size_t) index];
}

void DiodeClip::setParameter (int index, float value)
{
    if (! isParameterIndex (index))
        return;

    // A value that is not a number takes the row's default; every value stays in 0..1.
    value = std::isnan (value) ? table[index].defaultValue : std::clamp (value, 0.0f, 1.0f);
    // Must precede the switch, because plainValueOf reads the stored value and not the local one.
    qdDSP::setParameter (index, value);

    switch (index)
    {
        case inputHighPassParameter:
        {
            // The filters take the frequency as a share of half the sample rate: a plain value of
            // 1200 with an inverseRate of 1/48000 gives 0.05.
            const float n = plainValueOf (index) * 2.0f * inverseRate;
            inputHighPass1.design (n, 1.414f, 0.0f, SmoothedBiquad::highPass1, true);
            inputHighPass2.design (n, 1.111f, 0.0f, SmoothedBiquad::highPass2, true);
            break;
        }
        case envelopeRateParameter:
            // The rate falls exponentially from e^12 (about 162755 per second) at 0 to 1 per
            // second at 1. With an inverseRate of 1/48000 the coefficient goes from about 0.97
            // down to about 0.00002, so higher values mean a slower envelope.
            envCoeff = 1.0f - std::exp (-(std::exp (12.0f - 12.0f * value) * inverseRate));
            break;
        case outputHighPassParameter:
            outputHighPass.design (plainValueOf (index) * 2.0f * inverseRate, 1.414f, 0.0f, SmoothedBiquad::highPass2,
                                   true);
            break;
        case outputLowPassParameter:
            outputLowPass.design (plainValueOf (index) * 2.0f * inverseRate, 1.414f, 0.0f, SmoothedBiquad::lowPass1,
                                  true);
            break;
        case wideParameter: invertRight = value > 0.5f; break;
        case soloParameter: dryGain = value > 0.5f ? 0.0f : 1.0f; break;
        case oversamplingParameter: oversample = value > 0.5f; break;
        // Square law, which gives low levels more of the range: 0.5 yields 2.5 and 1 yields 10.
        case levelParameter: levelTarget = value * 10.0f * value; break;
        default: break;
    }
}

void DiodeClip::process (float** in, float** out, int count, int* flags, int offset)
{
    int localFlags = 0;
    int& f = flags != nullptr ? *flags : localFlags;

    if ((f & inputSilent) != 0)
    {
        // Silent blocks are still processed until the tail has run out: a tail of 48000 frames in
        // blocks of 512 takes 94 of them, and the next one returns here. out is then left
        // unwritten, so the caller has to go by the outputSilent flag.
        if (tailCounter <= 0)
        {
            f |= outputSilent;
            envLeft = envRight = envelopeFloor;
            return;
        }
        tailCounter -= count;
    }
    else
    {
        tailCounter = tailLength;
    }
    f &= ~outputSilent;

    if (in == nullptr || out == nullptr || in[0] == nullptr || in[1] == nullptr || out[0] == nullptr
        || out[1] == nullptr || count <= 0 || offset < 0)
        return;

    // Blocks longer than the prepared work buffers run in pieces; an unprepared node writes nothing.
    const int capacity = std::min (bufferLeft.length(), bufferRight.length());
    if (capacity <= 0)
        return;

    for (int done = 0; done < count;)
    {
        // With a capacity of 513, a count of 1200 runs as 513, 513 and 174 frames.
        const int n = std::min (count - done, capacity);
        processFrames (in, out, n, offset + done);
        done += n;
    }

    recoverNonFiniteState();
}

void DiodeClip::processFrames (float** in, float** out, int count, int offset)
{
    float* left = bufferLeft.get();
    float* right = bufferRight.get();
    for (int i = 0; i < count; ++i)
    {
        left[i] = std::clamp (in[0][offset + i], -detectorCeiling, detectorCeiling);
        right[i] = std::clamp (in[1][offset + i], -detectorCeiling, detectorCeiling);
    }

    inputHighPass1.process (left, right, count);
    inputHighPass2.process (left, right, count);

    for (int i = 0; i < count; ++i)
    {
        const float a = left[i];
        const float b = right[i];

        // The floor is part of the target, so in silence the envelope settles there instead of
        // decaying towards zero.
        envLeft = (std::fabs (a) + envelopeFloor - envLeft) * envCoeff + envLeft;
        envRight = (std::fabs (b) + envelopeFloor - envRight) * envCoeff + envRight;

        if (--holdUpdateCounter == 0)
        {
            holdUpdateCounter = holdUpdatePeriod;
            const float h = std::exp (holdLogLength);
            holdLength = h < 1.0f ? 1.0f : h > holdMax ? holdMax : h;
        }

        holdPhase -= 1.0f;
        if (holdPhase < 0.0f)
        {
            // Adding the length rather than assigning it keeps the fraction, so a length of 1.92
            // captures after one or two frames and averages 1.92. A length of 1 captures on every
            // frame.
            holdPhase += holdLength;
            heldLeft = (std::trunc (quantScale * a + quantOffset) - quantOffset) * quantStep;
            heldRight = (std::trunc (quantScale * b + quantOffset) - quantOffset) * quantStep;
        }

        trackLeft = (heldLeft - trackLeft) * trackCoeff + trackLeft;
        trackRight = (heldRight - trackRight) * trackCoeff + trackRight;
        // The held sample minus its slow average, less the live input. When the hold length is 1,
        // held is almost equal to the input and the sign is roughly the inverse of the tracker's.
        const float dLeft = heldLeft - trackLeft - a;
        const float dRight = heldRight - trackRight - b;

        float outLeft, outRight;
        if (! oversample)
        {
            outLeft = squareOf (dLeft, envLeft);
            outRight = squareOf (dRight, envRight);
        }
        else
        {
            // Two filter steps per frame: first the midpoint between the previous and the current
            // difference, whose output is dropped, then the current one. For 0.3 followed by -0.1
            // the midpoint is 0.1, so the edge falls in the second half of the frame.
            squareFilter.step (0, squareOf ((dLeft + prevDiffLeft) * 0.5f, envLeft));
            outLeft = 0.5f * squareFilter.step (0, squareOf (dLeft, envLeft));
            squareFilter.step (1, squareOf ((dRight + prevDiffRight) * 0.5f, envRight));
            outRight = 0.5f * squareFilter.step (1, squareOf (dRight, envRight));
            prevDiffLeft = dLeft;
            prevDiffRight = dRight;
        }

        left[i] = outLeft;
        right[i] = outRight;
    }

    outputHighPass.process (left, right, count);
    outputLowPass.process (left, right, count);

    float* outL = out[0] + offset;
    float* outR = out[1] + offset;
    const float* inL = in[0] + offset;
    const float* inR = in[1] + offset;
    for (int i = 0; i < count; ++i)
    {
        levelCurrent = (levelTarget - levelCurrent) * smoothing + levelCurrent;
        // Both dry samples are read before either output is written, because in and out may share
        // their arrays.
        const float dryL = finiteOrSilence (inL[i]);
        const float dryR = finiteOrSilence (inR[i]);
        outL[i] = levelCurrent * left[i] + dryL * dryGain;
        outR[i] = levelCurrent * (invertRight ? -right[i] : right[i]) + dryR * dryGain;
    }

    // The tracker decays geometrically when the held value is zero; cutting tiny remainders here
    // keeps them from lingering as denormals.
    if (std::fabs (trackLeft) < 1.0e-8f)
        trackLeft = 0.0f;
    if (std::fabs (trackRight) < 1.0e-8f)
        trackRight = 0.0f;
}

// Extreme (but finite) input can overflow the quantiser and the trackers; such a state would never decay
// again, so it restarts from its prepared value.
void DiodeClip::recoverNonFiniteState()
{
    auto restart = [] (float& v, float initial)
    {
        if (! std::isfinite (v))
            v = initial;
    };

    restart (envLeft, envelopeFloor);
    restart (envRight, envelopeFloor);
    restart (heldLeft, 0.0f);
    restart (heldRight, 0.0f);
    restart (trackLeft, 0.0f);
    restart (trackRight, 0.0f);
    restart (prevDiffLeft, 0.0f);
    restart (prevDiffRight, 0.0f);

    for (int slot = 0; slot < 2; ++slot)
    {
        // One bad field resets its whole channel, while the other channel keeps its state.
        const auto& c = squareFilter.channels[slot];
        if (! (std::isfinite (c.prevInput) && std::isfinite (c.low) && std::isfinite (c.band)
               && std::isfinite (c.stage2Out) && std::isfinite (c.stage2State)))
            squareFilter.channels[slot] = SquareWaveFilter::Channel {};
    }
}
} // namespace Halden::T4M
