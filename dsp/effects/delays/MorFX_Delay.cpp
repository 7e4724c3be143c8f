#include "dsp/effects/delays/MorFX_Delay.h"

#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
inline int wrapped (int position, int length) noexcept
{
    return position >= length ? position - length : position;
}
} // namespace

MorFX_Delay::MorFX_Delay() : MorFX_Delay (1.51f) {}

MorFX_Delay::MorFX_Delay (float bufferSeconds) : maxSeconds (bufferSeconds)
{
    const std::int32_t kinds[numParameters] = { kindMix, kindSync, kindRate, kindFeedback, kindPercent, kindHfDamp };
    const float defaults[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f };
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = kinds[i];
        parameterValues[i] = defaults[i];
    }
    applyStoredParameters();
}

MorFX_Delay::~MorFX_Delay() = default;

MorFX_LongDel::MorFX_LongDel() : MorFX_Delay (4.01f) {}

MorFX_DiffuserDel::MorFX_DiffuserDel()
{
    diffused = true;
}

void MorFX_Delay::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    filterState = 0.0f;
    const int frames = std::max (9, static_cast<int> (rate * maxSeconds));
    if (frames != bufferLength || buffer.empty())
    {
        bufferLength = frames;
        buffer.assign (static_cast<std::size_t> (bufferLength), 0.0f);
    }
    else
        std::fill (buffer.begin(), buffer.end(), 0.0f);

    feedbackNow.setRate (rate);
    dampingNow.setRate (rate);
}

void MorFX_Delay::afterRate()
{
    settle (wetGain, 2.0f * mix - mix * mix);
    settle (dryGain, 1.0f - mix * mix);
}

void MorFX_Delay::applyTempo()
{
    computeTaps();
}

float MorFX_Delay::freeFractionFor (float delay) const noexcept
{
    const float d = unitValue (delay);
    return 0.999f * d * d + 0.001f;
}

void MorFX_Delay::computeTaps() noexcept
{
    const double length = baseTapLength (syncOn(), storedValue (delayParameter), bufferLength, samplesPerBeat(),
                                         freeFraction);
    taps = balancedTaps (length, storedValue (balanceParameter));
}

void MorFX_Delay::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case syncParameter:
        case delayParameter:
        case balanceParameter: computeTaps(); break;
        case feedbackParameter: feedback = 0.995f * v; break;
        case hfDampParameter: damping = hfDampingCoefficient (v, sampleRate); break;
        default: break;
    }
}

void MorFX_Delay::render (float* frames, int count, double, bool* silent)
{
    const float wetTarget = 2.0f * mix - mix * mix;
    const float dryTarget = 1.0f - mix * mix;
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it.
        settle (wetGain, wetTarget);
        settle (dryGain, dryTarget);
        tapFade.settle (taps);
        feedbackNow.jumpTo (feedback);
        dampingNow.jumpTo (damping);
    }
    else
    {
        toward (wetGain, wetTarget, count);
        toward (dryGain, dryTarget, count);
        tapFade.beginBlock (taps, tapFadeStep (sampleRate));
        feedbackNow.moveTo (feedback);
        dampingNow.moveTo (damping);
    }

    if (diffused)
        processDiffused (frames, count);
    else
        processPlain (frames, count);

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_Delay::processPlain (float* frames, int count) noexcept
{
    const int n = bufferLength;
    float* line = buffer.data();
    int w = writeIndex;
    float s = filterState;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        const auto [tL, tR, fedBack] = tapFade.read ([&] (int length, int) { return line[wrapped (w + length, n)]; });
        tapFade.advance();

        frame[0] = tL * wetGain.value + xL * dryGain.value;
        frame[1] = tR * wetGain.value + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();

        s += (0.5f * (xL + xR) + 1.0e-8f + feedbackNow.next() * fedBack - s) * dampingNow.next();
        line[w] = s;
        if (--w < 0)
            w = n - 1;
    }
    writeIndex = w;
    filterState = s;
}

void MorFX_Delay::processDiffused (float* frames, int count) noexcept
{
    const int n = bufferLength;
    float* line = buffer.data();
    int w = writeIndex;
    float s = filterState;

    const float q = storedValue (diffusionParameter);
    const float d = 0.4f * q * q * static_cast<float> (std::min (tapFade.to.left, tapFade.to.right));
    const int a1 = 1 + static_cast<int> (0.3747f * d);
    const int a2 = 1 + static_cast<int> (0.2823f * d);
    const int a3 = 1 + static_cast<int> (0.7309f * d);
    const int a4 = 1 + static_cast<int> (d);
    int p1 = (w + a1) % n;
    int p2 = (p1 + a2) % n;
    int p3 = (p2 + a3) % n;
    int p4 = (p3 + a4) % n;

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        const auto [tL, tR, fedBack] = tapFade.read ([&] (int length, int) { return line[wrapped (w + length, n)]; });
        tapFade.advance();

        frame[0] = tL * wetGain.value + xL * dryGain.value;
        frame[1] = tR * wetGain.value + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();

        s += (0.5f * (xL + xR) + 1.0e-8f + feedbackNow.next() * fedBack - s) * dampingNow.next();

        // Four lattice all-pass sections of gain 0.5 whose memories are the buffer segments between the
        // positions ahead of the write position.
        const float y1 = line[p1] - 0.5f * s;
        line[w] = s + 0.5f * y1;
        const float y2 = line[p2] - 0.5f * y1;
        line[p1] = y1 + 0.5f * y2;
        const float y3 = line[p3] - 0.5f * y2;
        line[p2] = y2 + 0.5f * y3;
        const float y4 = line[p4] - 0.5f * y3;
        line[p3] = y3 + 0.5f * y4;
        line[p4] = y4;

        for (int* p : { &w, &p1, &p2, &p3, &p4 })
            if (--*p < 0)
                *p = n - 1;
    }
    writeIndex = w;
    filterState = s;
}

void MorFX_Delay::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "Delay");
    else if (index == delayParameter)
        copyText (text, capacity, "Delay");
    else if (index == balanceParameter)
        copyText (text, capacity, "Balance");
    else
        MorFX::getParameterName (index, text, capacity);
}

void MorFX_LongDel::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index < 0)
        copyText (text, capacity, "Long Delay");
    else
        MorFX_Delay::getParameterName (index, text, capacity);
}

void MorFX_DiffuserDel::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "Diffuser Delay");
    else if (index == diffusionParameter)
        copyText (text, capacity, "Diffusion");
    else
        MorFX_Delay::getParameterName (index, text, capacity);
}

void MorFX_Delay::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == delayParameter)
    {
        if (syncOn())
            formatSyncDivision (text, capacity, 1.0f - unitValue (v));
        else // the delay in force, whatever value is asked about
            writeText (text, capacity, "%.3f s",
                       static_cast<double> (freeFractionFor (storedValue (delayParameter)) * maxSeconds));
    }
    else if (index == balanceParameter)
    {
        if (v < 0.5f)
            writeText (text, capacity, "L x %.2f", static_cast<double> (v + 0.5f));
        else
            writeText (text, capacity, "R x %.2f", static_cast<double> (1.5f - v));
    }
    else
        formatParameterDisplay (index, text, capacity, v);
}

float MorFX_Delay::parseParameterText (int index, const char* text) const
{
    if (index != delayParameter)
        return MorFX::parseParameterText (index, text);
    if (syncOn())
        return 0.0f;
    float seconds = 0.0f;
    if (text == nullptr || std::sscanf (text, "%f", &seconds) != 1)
        return 0.0f;
    const float b = (seconds / maxSeconds - 0.001f) / 0.999f;
    return b > 0.0f ? std::min (std::sqrt (b), 1.0f) : 0.0f;
}
