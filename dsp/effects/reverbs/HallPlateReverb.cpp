/*
 * Runs two reverbs on one shared front end: the mono input sum passes a pre-delay ring, a
 * low-pass, a low cut and a chain of lattice all-pass sections, then feeds either six damped combs
 * or four cross-coupled lines. The rings are filled from high index to low, so a delay is an index
 * above the write position. `prepare` sizes the rings before `applyParameter` derives lengths from
 * those sizes. In a block, `beginBlock` moves the targets first; each frame then ends in `mixOut`,
 * which steps all write positions together.
 */
#include "dsp/effects/reverbs/HallPlateReverb.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float preDelayFadeSeconds = 0.3f;
} // namespace

HallPlateReverb::HallPlateReverb (const float (&defaults)[numParameters], int lineCount, int rings, const char* name)
    : MorFX (
        withTexts (withNames ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp, kindPercent, kindHfDamp }, {} },
                              name, { nullptr, nullptr, "Time", "Pre Del", nullptr, "Low EQ", "Hi EQ" }),
                   { { timeParameter, &reverbTimeText }, { preDelayParameter, &squareMillisecondsText<400> } })),
      lines (static_cast<std::size_t> (lineCount)),
      diffuserRings (rings)
{
    // The values are only stored here. Applying Time reaches the pure virtual `applyTime`, so each
    // derived constructor applies them itself.
    for (int i = 0; i < numParameters; ++i)
        parameterValues[i] = defaults[i];
}

void HallPlateReverb::prepare()
{
    const float rate = sampleRate;
    // Stays down until `afterRate`, so no block runs on half-built rings.
    ready = false;
    lineWrite = diffuserWrite = preDelayWrite = 0;
    lowPass = highPass = 0.0f;
    const int n = static_cast<int> (0.1f * rate);
    lineSize = n;
    // Four times 0.1 s holds the longest pre-delay of 0.399 s: at 44100 Hz, 17595 frames in a ring
    // of 17640.
    preDelaySize = 4 * n;
    diffuserSize = diffuserRings * n;
    resizeAndClear (preDelay, preDelaySize);
    resizeAndClear (diffuser, diffuserSize);
    for (auto& line : lines)
        resizeAndClear (line, lineSize);
    for (auto* glide : { &highNow, &lowNow })
        glide->setRate (rate);
    // A new pre-delay reads a held tone at another phase. Over a cross-fade of a few milliseconds the tank's
    // echoes of the old phase meet those of the new one out of step and swell (+3 dB in the sample step at the
    // plate's 0.75 -> 0.25); over 0.3 s, longer than the diffuser and a few turns of the lines, the tank follows
    // the fade and the sound moves from one steady setting to the other (within +2.4 dB at any step measured).
    preDelayRead.setRate (rate, preDelayFadeSeconds);
}

void HallPlateReverb::afterRate()
{
    ready = true;
}

void HallPlateReverb::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case timeParameter:
            // At 44100 Hz this is 3969 frames, which fits the 4410 of a line. It has to be set
            // before `applyTime`, which scales its lengths from it.
            baseLength = 0.09f * sampleRate;
            applyTime (v);
            break;
        case preDelayParameter:
            // The square gives finer steps at short delays: 0.5 asks for about 0.1 s, not 0.2 s.
            // The inner max keeps the upper bound at 0 while the ring has no size yet, since
            // `std::clamp` needs ordered bounds.
            preDelayFrames = std::clamp (static_cast<int> (0.399f * sampleRate * v * v), 0,
                                         std::max (preDelaySize - 1, 0));
            break;
        case hfDampParameter: hfDampCoefficient = dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        case lowEqParameter: lowCoefficient = lowCutCoefficient (2000.0f, v, sampleRate); break;
        case hiEqParameter: highCoefficient = dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        default: break;
    }
}

int HallPlateReverb::getDiffuserSpan() const noexcept
{
    // Sums all six entries; the hall sets four and leaves the other two at 0.
    int span = 0;
    for (int length : diffuserLengths)
        span += length;
    return span;
}

void HallPlateReverb::beginBlock (int count) noexcept
{
    const bool settleNow = blockSettles;
    followTargets (settleNow, count, { { &mixNow, mix } },
                   { { &highNow, highCoefficient }, { &lowNow, lowCoefficient } });
    followOwnTargets (settleNow);
    preDelayRead.follow (preDelayFrames, settleNow);
}

float HallPlateReverb::inputStage (float xL, float xR) noexcept
{
    // Written before it is read, so a pre-delay of 0 returns the current frame. The small offset
    // keeps a silent input from storing exact zeros.
    preDelay[static_cast<std::size_t> (preDelayWrite)] = xL + xR + 1.0e-8f;
    // A new pre-delay cross-fades from the old read point to the new one.
    const auto at = [this] (int frames)
    { return preDelay[static_cast<std::size_t> (behind (preDelayWrite, frames, preDelaySize))]; };
    float delayed = at (preDelayRead.delay);
    // The share belongs to the old read point: at 0.25 the result is three quarters new and one
    // quarter old.
    if (preDelayRead.isFading())
        delayed += (at (preDelayRead.previous) - delayed) * preDelayRead.nextPreviousShare();
    delayed *= 0.2f;
    lowPass += (delayed - lowPass) * highNow.next();
    return lowCutStep (highPass, lowPass, lowNow.next(), sampleTime);
}

template <std::size_t Count>
float HallPlateReverb::diffuse (float u, const std::array<float, Count>& gains) noexcept
{
    // A local copy walks the chain, leaving `diffuserWrite` in place for `advance`. One section's
    // far cell is the next one's near cell, so sections must run in this order: the cell is read
    // before the next section overwrites it.
    int near = diffuserWrite;
    for (std::size_t k = 0; k < Count; ++k)
        u = latticeSection (diffuser.data(), diffuserSize, near, diffuserLengths[k], gains[k], u);
    return u;
}

// Must follow all reads and writes of a frame, because every distance is counted from these
// positions.
void HallPlateReverb::advance() noexcept
{
    stepDown (lineWrite, lineSize);
    stepDown (diffuserWrite, diffuserSize);
    stepDown (preDelayWrite, preDelaySize);
}

// ---------------------------------------------------------------------------------------------------------

namespace
{
constexpr float hallDefaults[MorFX::numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f, 0.0f, 0.0f };
constexpr float plateDefaults[MorFX::numParameters] = { 0.5f, 0.0f, 0.5f, 0.25f, 0.75f, 0.0f, 0.25f };

constexpr std::array<float, 4> hallDiffuserGains = { 0.833f, 0.833f, 0.65f, 0.65f };
constexpr std::array<float, 4> hallDiffuserShares = { 0.3747f, 0.2823f, 0.7309f, 1.0f };
// Each factor applies to the previous comb's length, not to the base: 3969 frames give 3969, 3663,
// 3460, 3104, 2849 and 2544.
constexpr std::array<float, 6> hallCombSteps = { 1.0f, 0.9231f, 0.9444f, 0.8971f, 0.918f, 0.8929f };

constexpr std::array<float, 6> plateDiffuserGains = { 0.833f, 0.833f, 0.65f, 0.65f, 0.65f, 0.65f };
constexpr std::array<float, 6> plateDiffuserShares = { 0.3747f, 0.2823f, 0.7309f, 0.15f, 0.79f, 1.0f };
} // namespace

MorFX_HallRev::MorFX_HallRev() : HallPlateReverb (hallDefaults, 6, 1, "Hall Reverb")
{
    applyStoredParameters();
}

void MorFX_HallRev::prepare()
{
    combStates.fill (0.0f);
    combGainNow.setRate (sampleRate);
    dampNow.setRate (sampleRate);
    HallPlateReverb::prepare();
}

void MorFX_HallRev::applyTime (float v)
{
    // Runs from -0.58 to -0.98, with -0.78 at 0.5. The magnitude stays below 1, so the combs
    // decay.
    combGain = -0.58f - 0.4f * v;
    const float g = baseLength * 0.383f;
    // At 44100 Hz the sections take 569, 429, 1111 and 1520 frames, 3629 in all, within the ring
    // of 4410. Before `prepare` the ring counts as 2 frames and each length becomes 1.
    for (std::size_t k = 0; k < hallDiffuserShares.size(); ++k)
        diffuserLengths[k] = sectionLength (hallDiffuserShares[k] * g, std::max (diffuserSize, 2));
    float length = baseLength;
    for (std::size_t k = 0; k < combLengths.size(); ++k)
    {
        length *= hallCombSteps[k];
        combLengths[k] = sectionLength (length, std::max (lineSize, 2));
    }
}

void MorFX_HallRev::followOwnTargets (bool settleNow)
{
    followTargets (settleNow, 0, {}, { { &combGainNow, combGain }, { &dampNow, hfDampCoefficient } });
}

void MorFX_HallRev::render (float* frames, int count, double, bool* silent)
{
    beginBlock (count);

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        const float q = diffuse (inputStage (xL, xR), hallDiffuserGains);

        // Taken once per frame, outside the comb loop, so that all six combs share one value and
        // the glides advance by a single step.
        const float c = combGainNow.next(), damp = dampNow.next();
        float taps[6];
        for (std::size_t k = 0; k < 6; ++k)
        {
            auto& line = lines[k];
            taps[k] = line[static_cast<std::size_t> (behind (lineWrite, combLengths[k], lineSize))];
            // The damping sits inside the loop, so highs lose more on each pass. The outputs below
            // use the undamped taps.
            combStates[k] += (c * taps[k] - combStates[k]) * damp;
            line[static_cast<std::size_t> (lineWrite)] = combStates[k] + q;
        }
        const float wetL = q + c * (taps[0] + taps[2] + taps[4]);
        const float wetR = q + c * (taps[1] + taps[3] + taps[5]);
        mixOut (frame, xL, xR, wetL, wetR);
    }

    // Comes after the loop, when `frames` holds the mixed output.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}

// ---------------------------------------------------------------------------------------------------------

// The plate's six diffuser sections span 3.3 times 0.09 s, longer than the 0.1 s of its lines: its diffuser
// ring holds twice that, so that no section reads what another one writes.
MorFX_PlateRev::MorFX_PlateRev() : HallPlateReverb (plateDefaults, 4, 2, "Plate Reverb")
{
    applyStoredParameters();
}

void MorFX_PlateRev::prepare()
{
    a1 = a2 = a3 = a4 = 0.0f;
    loopGainNow.setRate (sampleRate);
    HallPlateReverb::prepare();
}

void MorFX_PlateRev::applyTime (float v)
{
    const float w = 1.0f - v;
    // Gives 0.16 at 0, 0.5975 at 0.5 and 0.66 at 1. The sums and differences in `render` raise the
    // level by the square root of 2, so the loop peaks at about 0.93; a gain above 0.707 would
    // make it grow.
    loopGain = 0.66f - 0.5f * w * w * w;
    const float h = baseLength * 0.39f;
    // At 44100 Hz the six sections span about 5150 frames, more than one line but within the ring
    // of 8820.
    for (std::size_t k = 0; k < plateDiffuserShares.size(); ++k)
        diffuserLengths[k] = sectionLength (plateDiffuserShares[k] * h, std::max (diffuserSize, 2));
    float length = baseLength;
    for (std::size_t k = 0; k < tapLengths.size(); ++k)
    {
        // Stored before shrinking, so the first line keeps the full base length: 3969, 3611, 3286
        // and 2990 frames.
        tapLengths[k] = sectionLength (length, std::max (lineSize, 2));
        length *= 0.91f;
    }
}

void MorFX_PlateRev::followOwnTargets (bool settleNow)
{
    followTargets (settleNow, 0, {}, { { &loopGainNow, loopGain } });
}

void MorFX_PlateRev::render (float* frames, int count, double, bool* silent)
{
    beginBlock (count);

    float* l1 = lines[0].data();
    float* l2 = lines[1].data();
    float* l3 = lines[2].data();
    float* l4 = lines[3].data();
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        const float u = diffuse (inputStage (xL, xR), plateDiffuserGains);

        const float f = loopGainNow.next();
        const float t1 = l1[behind (lineWrite, tapLengths[0], lineSize)];
        const float t2 = l2[behind (lineWrite, tapLengths[1], lineSize)];
        const float t3 = l3[behind (lineWrite, tapLengths[2], lineSize)];
        const float t4 = l4[behind (lineWrite, tapLengths[3], lineSize)];
        const float p2 = a2, p3 = a3, p4 = a4;
        a1 = f * t1 + u;
        l1[lineWrite] = p2 + p3;
        a2 = f * t2 + u;
        l2[lineWrite] = p4 + a1;
        a3 = f * t3 + u;
        l3[lineWrite] = a1 - p4;
        a4 = f * t4 + u;
        l4[lineWrite] = a2 - a3;

        const float wetL = u + a2 + t3;
        const float wetR = a1 + t4 + u;
        mixOut (frame, xL, xR, wetL, wetR);
    }

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}
