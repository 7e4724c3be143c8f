#include "dsp/effects/reverbs/MorFX_ChoRev.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int updateFrames = 256; // frames between read-speed updates
} // namespace

MorFX_ChoRev::MorFX_ChoRev()
    : MorFX (withTexts (
        { { kindMix, kindPercent, kindRate, kindDepth, kindPercent, kindPercent, kindPercent, kindHfDamp, kindPercent,
            kindHfDamp },
          { 0.5f, 0.0f, 0.5f, 0.5f },
          "Cho+Rev",
          { nullptr, nullptr, nullptr, nullptr, "Cho<>Rev", "Rev Time", "Pre Del", "Damping", "Lo Cut", "Hi Cut" } },
        { { revTimeParameter, &reverbTimeText }, { preDelayParameter, &squareMillisecondsText<400> } }))
{
    applyStoredParameters();
}

void MorFX_ChoRev::prepare()
{
    const float rate = sampleRate;
    reverb.setSampleRate (rate);
    readLeft = readRight = 0;
    fractionLeft = fractionRight = 0.0f;
    stepLeft = stepRight = 0.0f;
    writeIndex = 0;
    lfoPhase = 0.0f;
    updateCounter = 1;
    baseDelay = 0.006f * rate + 1.0f;
    bufferLength = static_cast<int> (0.05f * rate);
    resizeAndClear (buffer, bufferLength + 2);
}

void MorFX_ChoRev::setLfoRate (float v) noexcept
{
    lfoHz = std::exp (5.991464f * v - 2.995732f);
    lfoStep = static_cast<float> (updateFrames) * lfoHz / sampleRate;
}

void MorFX_ChoRev::computeDepth() noexcept
{
    const float v = storedValue (depthParameter);
    depthFrames = std::min (0.024f, 0.02f / lfoHz) * sampleRate * 0.5f * v * v;
}

void MorFX_ChoRev::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter:
        case balanceParameter:
        {
            const float c = storedValue (balanceParameter), m = storedValue (mixParameter);
            reverb.setParameter (HallPlateReverb::mixParameter, c * m);
            chorusMix = (1.0f - c * c) * m;
            break;
        }
        case rateShadowParameter:
        case rateParameter:
            setLfoRate (v);
            computeDepth();
            break;
        case depthParameter: computeDepth(); break;
        case revTimeParameter:
        case preDelayParameter:
        case dampingParameter:
        case loCutParameter:
        case hiCutParameter: reverb.setParameter (index - 3, v); break;
        default: break;
    }
}

void MorFX_ChoRev::updateReadSpeeds() noexcept
{
    lfoPhase += lfoStep;
    if (lfoPhase > 2.0f)
        lfoPhase -= 2.0f;
    const float t = lfoPhase <= 1.0f ? lfoPhase : 2.0f - lfoPhase; // triangle 0-1-0
    // A new depth (Depth or Rate moved) is approached by at most 2 % of a frame per frame, so that the read
    // points never race to it: a race would be a sudden pitch jump, heard as a chirp.
    constexpr float largestDepthMove = 0.02f * static_cast<float> (updateFrames);
    depthNow += std::clamp (depthFrames - depthNow, -largestDepthMove, largestDepthMove);
    const float o = depthNow * t;
    const float span = static_cast<float> (updateFrames);
    stepLeft = std::min ((baseDelay + o - fractionLeft - trailing (readLeft)) / span - 1.0f, 0.0f);
    stepRight = std::min ((baseDelay + (depthNow - o) - fractionRight - trailing (readRight)) / span - 1.0f, 0.0f);
}

void MorFX_ChoRev::render (float* frames, int count, double position, bool* silent)
{
    if (blockSettles)
    {
        settle (chorusMixNow, chorusMix);
        depthNow = depthFrames;
    }
    else
        toward (chorusMixNow, chorusMix, count);

    const int n = bufferLength;
    float* line = buffer.data();
    // Reads the line at an integer position and a fraction, then moves the position by `step` (0 or below).
    const auto readAndMove = [line, n] (int& read, float& fraction, float step) noexcept
    {
        const float a = line[read], b = line[read + 1];
        const float value = a + (b - a) * fraction;
        fraction += step;
        // A step is never below -10 frames (the read point trails the write point by less than the line).
        for (int guard = 0; fraction < 0.0f && guard < 64; ++guard)
        {
            fraction += 1.0f;
            if (--read < 0)
                read = n - 1;
        }
        if (fraction < 0.0f)
            fraction = 0.0f;
        return value;
    };

    for (int i = 0; i < count; ++i)
    {
        if (updateCounter == 1)
        {
            updateReadSpeeds();
            updateCounter = updateFrames;
        }
        else
            --updateCounter;

        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        const float k = chorusMixNow.value;
        const float wet = (2.0f * k - k * k) * 0.5f, dry = 1.0f - k * k;
        frame[0] = readAndMove (readLeft, fractionLeft, stepLeft) * wet + xL * dry;
        frame[1] = readAndMove (readRight, fractionRight, stepRight) * wet + xR * dry;
        chorusMixNow.advance();

        line[writeIndex] = xL + xR;
        if (--writeIndex < 0)
        {
            line[n] = line[0];
            writeIndex = n - 1;
        }
    }

    // The reverb runs on the chorus output and always sees a block that sounds.
    bool reverbSilent = false;
    reverb.process (frames, count, position, &reverbSilent);

    // The hall's tail outlasts the fixed tail at high rates and long times: the effect keeps running while its
    // output still sounds, so that the reverb fades out instead of being cut.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}
