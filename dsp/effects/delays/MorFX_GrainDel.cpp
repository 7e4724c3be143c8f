/*
 * Plays a mono line through two moving read heads that cross-fade, the newer one fading in while
 * the older fades out. A phase counts down over each grain; when it runs out, startGrain turns the
 * current head into the old one and draws speed, delay and pan for a new one. Most settings are
 * therefore heard only from the next grain on, while mix, feedback and the modulation rates act
 * within the running one. Both heads' output loses its DC offset, goes to the output and is fed
 * back into the line, which is written towards falling indices.
 */
#include "dsp/effects/delays/LineDelayFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/Random.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float lowestKeyPitch = -9.0f; // at or below: no key held

float grainMilliseconds (float v) noexcept
{
    // An exponential scale, so equal steps multiply the length equally: 0 gives 2 ms, 0.5 gives 20
    // ms and 1 gives 200 ms.
    return std::exp (4.60517f * unitValue (v) + 0.69315f);
}

// "Alt"/"Rnd" (or the given pair) followed by an amount: the side below or above the middle and the amount.
bool readSided (const char* text, const char* below, const char* above, bool& isAbove, float& amount)
{
    if (text == nullptr)
        return false;
    for (const char* side : { below, above })
    {
        const std::size_t length = std::strlen (side);
        if (std::strncmp (text, side, length) == 0 && readTextNumber (text + length, amount))
        {
            // This compares pointers, not characters, which works because side is a copy of one of
            // the two arguments; the two must be different pointers.
            isAbove = side == above;
            return true;
        }
    }
    return false;
}
} // namespace

MorFX_GrainDel::MorFX_GrainDel()
    : LineDelayEffect (
        { { kindMix, kindSync, kindDelay, kindFeedback, kindPercent, kindPercent, kindPercent, kindPercent, kindRate },
          { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
          "Grain Delay",
          { nullptr, nullptr, nullptr, nullptr, "Grain", "Pitch", "Pit Mod1", "Pit Mod2", "PM2 Rate", "Del Mod",
            "Pan Mod" } },
        DelayLine { 1, 4 }) // cell N mirrors cell 0
{
    applyStoredParameters();
}

void MorFX_GrainDel::setKeyTrackSource (const float* keyPitch)
{
    keyTrackPitch.store (keyPitch, std::memory_order_release);
}

void MorFX_GrainDel::prepare()
{
    const float rate = sampleRate;
    alternate = 0;
    positionA = positionB = 100.0f;
    incrementA = incrementB = 0.0f;
    panA = panB = 0.0f;
    // With the phase already negative, the first rendered frame starts a grain.
    grainPhase = grainStep = -1.0f;
    dcStateLeft = dcStateRight = 0.0f;
    lfoPhase = envelope = 0.0f;
    dcCoefficient = 20.0f / rate;
    // Three seconds hold the longest delay of 1 second plus the nearly 0.5 seconds that Del Mod
    // can add.
    line.prepare (static_cast<int> (3.0f * rate));
    feedbackNow.setRate (rate);
}

void MorFX_GrainDel::applyTempo()
{
    computeDelay();
}

void MorFX_GrainDel::computeDelay() noexcept
{
    const float d = storedValue (delayParameter);
    if (synced())
    {
        double seconds = 60.0 / tempoBpm / static_cast<double> (syncDivisionFactor (1.0f - d));
        // Halving keeps a long division in time with the beat: 3 seconds becomes 0.75. The count
        // ends the loop if the time is infinite, and the minimum below then gives 1 second.
        for (int i = 0; i < 2100 && seconds > 1.0; ++i)
            seconds *= 0.5;
        delaySeconds = static_cast<float> (std::min (seconds, 1.0));
    }
    else
        delaySeconds = 0.999f * d * d + 0.001f;
}

void MorFX_GrainDel::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case syncParameter:
        case delayParameter: computeDelay(); break;
        case feedbackParameter: feedback = 0.999f * v; break;
        case pm2RateParameter:
            // The phase wraps at 1, so this is cycles per frame: 0.05 per second at 0, 1 at the
            // middle and 20 at 1.
            lfoIncrement = std::exp (5.991464f * v - 2.995732f) / sampleRate;
            // The same setting drives the envelope the other way: its speed falls from 5010 per
            // second at 0 to 10 at 1, so high values follow the input more slowly.
            envelopeCoefficient = std::min (1.0f - std::exp (-((1.0f - v) * (1.0f - v) * 5000.0f + 10.0f) / sampleRate),
                                            1.0f);
            break;
        default: break; // read at grain starts
    }
}

float MorFX_GrainDel::readAt (float position) const noexcept
{
    int i = static_cast<int> (position);
    const float f = position - static_cast<float> (i);
    // Wrapping a position just below zero by adding the length can round to the length itself, so
    // the index is brought back into range here. The position must not be negative.
    if (i >= line.frames())
        i %= line.frames();
    const float* cells = line.data();
    const float a = cells[i];
    // For the last cell, i + 1 is the mirror of cell 0, so interpolation crosses the seam without
    // a second wrap.
    return a + (cells[i + 1] - a) * f;
}

// Runs when the phase is used up. The current head then has nearly full weight and the old one
// nearly none, so the roles can change without a jump: A's state moves to B, and A restarts at
// weight zero.
void MorFX_GrainDel::startGrain() noexcept
{
    grainPhase = 1.0f;
    const float grain = storedValue (grainParameter);
    const float* pitchSource = keyTrackPitch.load (std::memory_order_acquire);
    if (grain < 0.01f && pitchSource != nullptr)
    {
        // One grain per period of the held note; with no key held the grain keeps its length. At most one
        // grain per frame.
        const float k = *pitchSource;
        // The step is the note's frequency over the sample rate: a pitch of 0 means 16.35 Hz,
        // about 2697 frames at 44100 Hz, and each 0.693 more halves that. The cap on k keeps the
        // exponential finite, and the floor of -1 stops a grain from being shorter than one frame.
        if (k > lowestKeyPitch && std::isfinite (k))
            grainStep = std::max (-16.351599f * std::exp (std::min (k, 20.0f)) / sampleRate, -1.0f);
    }
    else
        grainStep = -1.0f / std::max (sampleRate * 0.001f * grainMilliseconds (grain), 1.0f);

    // Must come before A's values are replaced below, or both heads would play the new grain.
    positionB = positionA;
    incrementB = incrementA;
    panB = panA;
    alternate ^= 1;
    // Above the middle a parameter draws a random number of its own; otherwise it takes the bit
    // that flips with each grain, so alternating parameters switch together.
    const auto pattern = [this] (int index)
    { return storedValue (index) > 0.5f ? randomUnipolar() : static_cast<float> (alternate); };

    const float w1 = storedValue (pitchMod1Parameter) - 0.5f;
    // As the line is written downwards, a falling position plays forwards. With both modulations
    // at the middle, Pitch 0.75 gives -1, normal speed; 1 gives -2, double speed; 0 gives +2,
    // double speed in reverse. Pit Mod1 at either end shifts the speed by up to 1 each way.
    float inc = 2.0f - 4.0f * (2.0f * w1 * w1 * (pattern (pitchMod1Parameter) - 0.5f) + storedValue (pitchParameter));
    const float w2 = storedValue (pitchMod2Parameter) - 0.5f;
    const float s = w2 > 0.0f ? std::sin (lfoPhase) : 2.0f * envelope;
    inc = std::clamp (inc - 4.0f * w2 * w2 * s, -2.0f, 2.0f);
    incrementA = inc;

    const float w3 = storedValue (delayModParameter) - 0.5f;
    float d = (1.996f * w3 * w3 * pattern (delayModParameter) + delaySeconds) * sampleRate;
    if (inc / grainStep + d < 0.0f)
        d = -inc / grainStep;
    // Older frames lie at higher indices, so adding d to the write index goes back d frames.
    positionA = static_cast<float> (line.writeIndex()) + d;
    if (positionA >= static_cast<float> (line.frames()))
        positionA -= static_cast<float> (line.frames());

    const float w4 = storedValue (panModParameter) - 0.5f;
    // The right channel's share: at the middle of Pan Mod it stays 0.5, and at either end it can
    // reach 0 or 1.
    panA = 0.5f + 2.0f * w4 * (pattern (panModParameter) - 0.5f);
}

void MorFX_GrainDel::render (float* frames, int count, double, bool* silent)
{
    followTargets (blockSettles, count, { { &wetGain, 2.0f * mix - mix * mix }, { &dryGain, 1.0f - mix * mix } },
                   { { &feedbackNow, feedback } });

    const float n = static_cast<float> (line.frames());
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        envelope += (std::fabs (xL + xR) - envelope) * envelopeCoefficient;
        lfoPhase += lfoIncrement;
        if (lfoPhase >= 1.0f)
            lfoPhase -= 1.0f;
        grainPhase += grainStep;
        // Checked before the heads are read, so the weights below come from a phase above 0 and at
        // most 1.
        if (grainPhase <= 0.0f)
            startGrain();
        // The weights 1 - q and q add up to one. A new grain starts at q = 1, where only B sounds;
        // halfway through, q is 0.25 and A already has three quarters.
        const float q = grainPhase * grainPhase;
        const float wet = wetGain.value;

        float a = readAt (positionA);
        positionA += incrementA;
        // One correction is enough, because startGrain limits the increment to 2 frames either
        // way.
        if (positionA < 0.0f)
            positionA += n;
        else if (positionA >= n)
            positionA -= n;
        // The wet gain is applied before the feedback is taken, so Mix also scales what returns to
        // the line.
        a *= (1.0f - q) * wet;
        float right = a * panA;
        float left = a - right;

        float b = readAt (positionB);
        positionB += incrementB;
        if (positionB < 0.0f)
            positionB += n;
        else if (positionB >= n)
            positionB -= n;
        b *= q * wet;
        left += (1.0f - panB) * b;
        right += panB * b;

        // The state slowly tracks the offset and is subtracted. Doing this ahead of the feedback
        // keeps an offset from building up over the repeats.
        const float hL = left - dcStateLeft;
        dcStateLeft += hL * dcCoefficient;
        const float hR = right - dcStateRight;
        dcStateRight += hR * dcCoefficient;

        // Written after both heads have read, so a grain starting at the write index reads the
        // older content of that cell, not this frame.
        line.write ((hL + hR) * feedbackNow.next() + xL + xR + 1.0e-8f);
        line.moveDown();

        frame[0] = xL * dryGain.value + hL;
        frame[1] = xR * dryGain.value + hR;
        wetGain.advance();
        dryGain.advance();
    }
    if (envelope < 1.0e-8f)
        envelope = 0.0f;
    if (std::fabs (dcStateLeft) < 1.0e-8f)
        dcStateLeft = 0.0f;
    if (std::fabs (dcStateRight) < 1.0e-8f)
        dcStateRight = 0.0f;

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_GrainDel::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double c = (static_cast<double> (v) - 0.5) * (static_cast<double> (v) - 0.5);
    const bool above = v >= 0.5f;
    switch (index)
    {
        case delayParameter:
            if (synced())
                formatSyncDivision (text, capacity, 1.0f - unitValue (v));
            else
            {
                // Free time shows the stored delay, whatever value is asked about.
                const double d = storedValue (delayParameter);
                writeText (text, capacity, "%.0f ms", (0.999 * d * d + 0.001) * 1000.0);
            }
            break;
        case grainParameter:
            // The same two conditions under which startGrain takes the grain length from the key.
            if (keyTrackPitch.load (std::memory_order_acquire) != nullptr && v < 0.01f)
                copyText (text, capacity, "Keytrack");
            else
                writeText (text, capacity, "%.1f ms", static_cast<double> (grainMilliseconds (v)));
            break;
        case pitchParameter: writeText (text, capacity, "%+.1f %%", 400.0 * v - 200.0); break;
        // The amounts are quadratic around the middle, as in startGrain: 0.75 shows "Rnd 25.0%"
        // and 1 shows "Rnd 100.0%".
        case pitchMod1Parameter: writeText (text, capacity, "%s %.1f%%", above ? "Rnd" : "Alt", 400.0 * c); break;
        case pitchMod2Parameter: writeText (text, capacity, "%s %.1f%%", above ? "LFO" : "Env", 400.0 * c); break;
        case delayModParameter: writeText (text, capacity, "%s %.1fms", above ? "Rnd" : "Alt", 1996.0 * c); break;
        case panModParameter:
            // Pan Mod acts linearly, so 0.75 shows 50% here.
            writeText (text, capacity, "%s %.1f%%", above ? "Rnd" : "Alt", std::fabs (200.0 * v - 100.0));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

float MorFX_GrainDel::parseParameterText (int index, const char* text) const
{
    float result = 0.0f;
    float x = 0.0f;
    bool isAbove = false;
    switch (index)
    {
        case delayParameter:
            if (synced())
                return parseReversedSyncDivision (text);
            if (! readTextNumber (text, x))
                return 0.0f;
            // Inverts the free-time curve: 250 ms gives about 0.499, and times under 1 ms give 0.
            x = (x / 1000.0f - 0.001f) / 0.999f;
            result = x >= 0.0f ? std::sqrt (x) : 0.0f;
            break;
        case grainParameter:
            if (! readTextNumber (text, x) || ! (x > 0.0f))
                return 0.0f;
            result = (std::log (x) - 0.69315f) / 4.60517f;
            break;
        case pitchParameter:
            if (! readTextNumber (text, x))
                return 0.0f;
            result = (x + 200.0f) / 400.0f;
            break;
        case pitchMod1Parameter:
        case pitchMod2Parameter:
        case delayModParameter:
        {
            const bool envelopeSide = index == pitchMod2Parameter;
            if (! readSided (text, envelopeSide ? "Env" : "Alt", envelopeSide ? "LFO" : "Rnd", isAbove, x))
                return 0.0f;
            // No amount: the middle, or just below it where the text names the side below.
            if (! (x > 0.0f))
                return isAbove ? 0.5f : std::nextafter (0.5f, 0.0f);
            // Inverts the quadratic display: "Rnd 25%" gives a root of 0.25 and so 0.75, and "Alt
            // 499ms" gives 0.
            const float root = std::sqrt (x / (index == delayModParameter ? 1996.0f : 400.0f));
            result = isAbove ? 0.5f + root : 0.5f - root;
            break;
        }
        case panModParameter:
            if (! readSided (text, "Alt", "Rnd", isAbove, x))
                return 0.0f;
            result = isAbove ? 0.5f + x / 200.0f : 0.5f - x / 200.0f;
            break;
        default: return MorFX::parseParameterText (index, text);
    }
    // Amounts beyond the scale end at 0 or 1, and a NaN fails the comparison and gives 0.
    return result >= 0.0f ? std::min (result, 1.0f) : 0.0f;
}
