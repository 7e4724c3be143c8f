#include "dsp/effects/pitch/MorFX_Detune.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/SilentBuffer.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/delays/DelayTaps.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* routingNames[] = { "L>L, L>R", "L>L, R>R", "No Delay", "R>L, L>R", "R>L, R>R" };
// Feedback source of the left and right line for each routing (0 left, 1 right).
constexpr int routingSources[5][2] = { { 0, 0 }, { 0, 1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };

int routingOf (float v) noexcept
{
    return std::clamp (static_cast<int> (4.9f * unitValue (v)), 0, 4);
}

// The value of a Latency text in milliseconds (5 to 40 ms).
float latencyValue (float milliseconds) noexcept
{
    return unitValue ((milliseconds - 5.0f) / 35.0f);
}

// Mix, a percentage, Rate and Delay, at half, nothing, half and half, with the shifter's names.
constexpr MorFX::ParameterTable shifterTable (const char* name, std::initializer_list<const char*> names) noexcept
{
    return MorFX::withNames (
        { { MorFX::kindMix, MorFX::kindPercent, MorFX::kindRate, MorFX::kindDelay }, { 0.5f, 0.0f, 0.5f, 0.5f } }, name,
        names);
}

// The share of each pass that goes back into the line: 0.999 v up to 0.9; above that it rises more slowly to
// 0.98, so that even the top setting, where each pass would otherwise keep almost all of the echo (and a tone
// shifted onto itself rings for minutes), gives a long echo that dies away.
float feedbackGain (float v) noexcept
{
    constexpr float knee = 0.9f, kneeGain = 0.999f * knee, topGain = 0.98f;
    v = unitValue (v);
    return v <= knee ? 0.999f * v : kneeGain + (topGain - kneeGain) * (v - knee) / (1.0f - knee);
}

float shiftSpeed (float v) noexcept
{
    return 1.0f - std::exp2 (2.0f * unitValue (v) - 1.0f);
}

// Moves a tap pair's offset on by `speed` within a window of `fw` frames.
float advancedOffset (float p, float speed, float fw) noexcept
{
    p += speed;
    if (p < 0.0f)
        p += fw;
    else if (p >= fw)
        p -= fw;
    return p >= 0.0f && p < fw ? p : 0.0f;
}

// What a pair of taps a window `w` apart, `d` + `p` frames behind the writer, plays: the two taps cross-fade so
// that at the wrap the tap that fades in reads exactly where the one fading out did.
float tapPair (const float* line, int length, int writeIndex, int d, int w, float p) noexcept
{
    const int whole = static_cast<int> (p);
    int i1 = writeIndex + d + whole;
    if (i1 > length - 1)
        i1 -= length;
    int i2 = i1 + w;
    if (i2 > length - 1)
        i2 -= length;
    const float f = p - static_cast<float> (whole);
    const float a = line[i1] + (line[i1 + 1] - line[i1]) * f;
    const float b = line[i2] + (line[i2 + 1] - line[i2]) * f;
    const float x = 1.0f - p / static_cast<float> (w);
    return a + (b - a) * (2.0f * x * x - x * x * x * x);
}
} // namespace

MorFX_Detune::MorFX_Detune() : MorFX_Detune (shifterTable ("Detune", { nullptr, nullptr, "Detune", "Latency" })) {}

MorFX_Detune::MorFX_Detune (const ParameterTable& table) : MorFX (table)
{
    applyStoredParameters();
}

MorFX_Detune::~MorFX_Detune() = default;

void MorFX_Detune::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    offset[0] = offset[1] = lastOutput[0] = lastOutput[1] = 0.0f;
    follower = followerCoefficient (0.05f, rate);
    for (auto* glide : { &sourceNow[0], &sourceNow[1], &feedbackOnNow })
        glide->setRate (rate);
    const int n = std::max (64, static_cast<int> (rate * 1.2f));
    for (auto& line : lines)
        makeSilent (line, static_cast<std::size_t> (n) + 2);
    length = n;
}

void MorFX_Detune::setWindow (float v) noexcept
{
    window = std::max (2, static_cast<int> ((0.035f * v + 0.005f) * sampleRate));
}

void MorFX_Detune::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case detuneIndex:
        {
            const float r = std::exp (0.028881133f * v * v);
            speed[0] = r - 1.0f;
            speed[1] = 1.0f / r - 1.0f;
            break;
        }
        case detuneLatencyIndex: setWindow (v); break;
        default: break;
    }
}

void MorFX_Detune::render (float* frames, int count, double, bool* silent)
{
    // A new routing moves each line's feedback from one source to the other, and in or out, by a glide.
    const int* sources = routingSources[routing];
    const bool noDelay = routing == 2;
    followTargets (blockSettles, count, { { &wet, 2.0f * mix - mix * mix }, { &dry, 1.0f - mix * mix } },
                   { { &sourceNow[0], static_cast<float> (sources[0]) },
                     { &sourceNow[1], static_cast<float> (sources[1]) },
                     { &feedbackOnNow, noDelay ? 0.0f : 1.0f } });
    if (blockSettles)
    {
        feedbackNow = feedback;
        speedNow[0] = speed[0];
        speedNow[1] = speed[1];
    }
    // The delay offset and both windows stay inside the line whatever the settings.
    const int newDelay = noDelay ? 0 : std::clamp (delayOffset, 0, std::max (0, length - 2 * window - 4));
    // A new delay or window moves the taps: the output cross-fades from the taps where they were (which play
    // on in their old window) to the taps at the new place. A change that comes while a fade runs waits for
    // its end.
    if (blockSettles)
    {
        readDelay = newDelay;
        readWindow = window;
        fadeRemaining = 0;
    }
    else if (fadeRemaining == 0 && (newDelay != readDelay || window != readWindow))
    {
        fadeDelay = readDelay;
        fadeWindow = readWindow;
        fadeOffset[0] = offset[0];
        fadeOffset[1] = offset[1];
        readDelay = newDelay;
        readWindow = window;
        fadeRemaining = std::max (1, static_cast<int> (0.01f * sampleRate));
        fadeStep = 1.0f / static_cast<float> (fadeRemaining);
    }
    const int w = readWindow, d = readDelay;
    const float fw = static_cast<float> (w), fadeFw = static_cast<float> (fadeWindow);
    for (int ch = 0; ch < 2; ++ch)
        if (! (offset[ch] >= 0.0f && offset[ch] < fw))
            offset[ch] = wrapPhase (offset[ch], fw); // a shorter window since the last block

    float* data[2] = { lines[0].data(), lines[1].data() };
    for (int i = 0; i < count; ++i)
    {
        if (--writeIndex < 0)
        {
            writeIndex = length - 1;
            data[0][length] = data[0][0];
            data[1][length] = data[1][0];
        }
        const float fb = feedbackNow * feedbackOnNow.next();
        float sourceValues[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            const float right = sourceNow[ch].next();
            sourceValues[ch] = right <= 0.0f   ? lastOutput[0]
                               : right >= 1.0f ? lastOutput[1]
                                               : lastOutput[0] + (lastOutput[1] - lastOutput[0]) * right;
        }
        for (int ch = 0; ch < 2; ++ch)
            data[ch][writeIndex] = fb * sourceValues[ch] + boundedInput (frames[2 * i + ch]);

        const float faded = fadeRemaining > 0 ? static_cast<float> (--fadeRemaining) * fadeStep : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            speedNow[ch] += (speed[ch] - speedNow[ch]) * follower;
            offset[ch] = advancedOffset (offset[ch], speedNow[ch], fw);
            float out = tapPair (data[ch], length, writeIndex, d, w, offset[ch]);
            if (faded > 0.0f)
            {
                fadeOffset[ch] = advancedOffset (fadeOffset[ch], speedNow[ch], fadeFw);
                const float old = tapPair (data[ch], length, writeIndex, fadeDelay, fadeWindow, fadeOffset[ch]);
                out += (old - out) * faded;
            }
            lastOutput[ch] = out;
            const float in = boundedInput (frames[2 * i + ch]);
            frames[2 * i + ch] = in * dry.value + out * wet.value;
        }
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * follower;
    }
    // With feedback and a long delay the echoes outlast the tail: it re-arms while they still sound.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_Detune::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case detuneIndex: writeText (text, capacity, "%4.1f cent", 50.0 * v * v); break;
        case detuneLatencyIndex: writeText (text, capacity, "%4.0f ms", 35.0 * v + 5.0); break;
        default: formatParameterDisplay (index, text, capacity, value); break;
    }
}

// Each text reads back in the unit it is shown in.
float MorFX_Detune::parseParameterText (int index, const char* text) const
{
    float x = 0.0f;
    const bool number = readTextNumber (text, x);
    switch (index)
    {
        case detuneIndex: return number && x > 0.0f ? unitValue (std::sqrt (x / 50.0f)) : 0.0f;
        case detuneLatencyIndex: return number ? latencyValue (x) : 0.0f;
        default: return MorFX::parseParameterText (index, text);
    }
}

// ---------------------------------------------------------------------------------------------------------

MorFX_Pitch::MorFX_Pitch()
    : MorFX_Detune (
        shifterTable ("Pitch Shift", { "Mix", "Sync", "Left", "Right", "Latency", "Delay", "Feedback", "Routing" }))
{
    applyStoredParameters();
}

MorFX_Pitch::~MorFX_Pitch() = default;

void MorFX_Pitch::computeDelay() noexcept
{
    const float v = storedValue (delayIndex);
    const bool sync = storedValue (syncIndex) > 0.5f;
    const double c = sync ? halvedToFit (samplesPerBeat() / static_cast<double> (syncDivisionFactor (1.0f - v)),
                                         static_cast<double> (sampleRate))
                          : (0.999 * v * v + 0.001) * static_cast<double> (sampleRate);
    const int whole = static_cast<int> (c);
    delayOffset = whole < window ? 0 : whole - window / 2;
}

void MorFX_Pitch::applyTempo()
{
    computeDelay();
}

void MorFX_Pitch::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case syncIndex:
        case delayIndex: computeDelay(); break;
        case leftIndex: speed[0] = shiftSpeed (v); break;
        case rightIndex: speed[1] = shiftSpeed (v); break;
        case latencyIndex: setWindow (v); break;
        case feedbackIndex: feedback = -feedbackGain (v); break;
        case routingIndex: routing = routingOf (v); break;
        default: break;
    }
}

void MorFX_Pitch::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case leftIndex:
        case rightIndex: writeText (text, capacity, "%4.2f", 24.0 * d - 12.0); break;
        case latencyIndex: writeText (text, capacity, "%4.0f ms", 35.0 * d + 5.0); break;
        case delayIndex:
            if (storedValue (syncIndex) > 0.5f)
                formatSyncDivision (text, capacity, 1.0f - unitValue (v));
            else
                writeText (text, capacity, "%.3f s", d * d);
            break;
        case routingIndex: copyText (text, capacity, routingNames[routingOf (storedValue (routingIndex))]); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

// Each text reads back in the unit it is shown in, so that a shown text parses to a value that shows it again.
float MorFX_Pitch::parseParameterText (int index, const char* text) const
{
    float x = 0.0f;
    const bool number = readTextNumber (text, x);
    switch (index)
    {
        case leftIndex:
        case rightIndex: return number ? unitValue ((x + 12.0f) / 24.0f) : 0.5f; // no number: no shift
        case latencyIndex: return number ? latencyValue (x) : 0.0f;
        case delayIndex:
            if (storedValue (syncIndex) > 0.5f)
                return parseReversedSyncDivision (text);
            return number && x > 0.0f ? unitValue (std::sqrt (x)) : 0.0f;
        case routingIndex:
            for (int r = 0; r < 5; ++r)
                if (text != nullptr && std::strcmp (text, routingNames[r]) == 0)
                    return (static_cast<float> (r) + 0.5f) / 4.9f;
            return MorFX::parseParameterText (index, text);
        default: return MorFX::parseParameterText (index, text);
    }
}
