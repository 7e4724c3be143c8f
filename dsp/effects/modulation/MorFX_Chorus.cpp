#include "dsp/effects/modulation/MorFX_Chorus.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831853f;
// How far the pre-delay and depth the taps aim at may move per control step, in frames: the taps then read at
// most 3 % faster or slower than the line is written.
constexpr float delayMovePerStep = 0.015f * 256.0f;
// The fastest the chorus taps read against the writer: above the steepest sweep the LFO gives (2.65 %), so a
// step of Rate that speeds the LFO up while the depth is still wide turns into a short glide.
constexpr float chorusTapSpeed = 0.028f;

void setChorusKinds (std::int32_t* kinds, std::atomic<float>* values)
{
    const std::int32_t k[MorFX::numParameters] = { MorFX::kindMix, MorFX::kindPercent, MorFX::kindRate, MorFX::kindDepth };
    const float d[MorFX::numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f };
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        kinds[i] = k[i];
        values[i] = d[i];
    }
}

int sizeLine (std::vector<float>& line, int length)
{
    if (line.size() != static_cast<std::size_t> (length) + 2)
        line.assign (static_cast<std::size_t> (length) + 2, 0.0f);
    else
        std::fill (line.begin(), line.end(), 0.0f);
    return length;
}

// Writes at the write index and moves it down; on the wrap the guard takes a copy of entry 0.
inline void writeAndMove (float* line, int& w, int length, float x) noexcept
{
    line[w] = x;
    if (--w < 0)
    {
        line[length] = line[0];
        w = length - 1;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------

MorFX_Chorus::MorFX_Chorus()
{
    setChorusKinds (parameterKinds, parameterValues);
    applyStoredParameters();
}

MorFX_Chorus::~MorFX_Chorus() = default;

void MorFX_Chorus::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    left.reset();
    right.reset();
    phaseLeft = phaseRight = 0.0f;
    countdown = 1;
    lineLength = sizeLine (line, std::max (8, static_cast<int> (rate * 0.05f)));
}

void MorFX_Chorus::setRate (float v) noexcept
{
    rateHz = rateLawHz (unitValue (v));
    phaseStep = 677.2988f * rateHz / sampleRate;
    cookDepth();
}

void MorFX_Chorus::cookDepth() noexcept
{
    const float v = storedValue (depthIndex);
    depthSamples = std::min (0.024f, 0.02f / rateHz) * sampleRate * v * v * 0.5f;
}

void MorFX_Chorus::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            dryTarget = 1.0f - v * v;
            wetTarget = (2.0f * v - v * v) * 0.5f;
            break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = 1.0f + 0.024f * sampleRate * v; break;
        default: break;
    }
}

void MorFX_Chorus::controlUpdate() noexcept
{
    preDelayNow = approachBy (preDelayNow, preDelaySamples, delayMovePerStep);
    depthNow = approachBy (depthNow, depthSamples, delayMovePerStep);
    phaseLeft = wrapPhase (phaseLeft + phaseStep, twoPi);
    phaseRight = wrapPhase (phaseRight + 1.41f * phaseStep, twoPi);
    const float targetLeft = preDelayNow + (std::sin (phaseLeft) + 1.0f) * depthNow;
    const float targetRight = preDelayNow + (std::cos (phaseRight) + 1.0f) * depthNow;
    if (placeTaps)
    {
        // The first step after a rate change starts the taps where the sweep is.
        placeTaps = false;
        left.placeAt (targetLeft, writeIndex, lineLength);
        right.placeAt (targetRight, writeIndex, lineLength);
    }
    left.aim (targetLeft, writeIndex, lineLength, controlStep, 1, chorusTapSpeed);
    right.aim (targetRight, writeIndex, lineLength, controlStep, 1, chorusTapSpeed);
}

void MorFX_Chorus::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
        placeTaps = true;
    }

    float* data = line.data();
    for (int i = 0; i < count; ++i)
    {
        if (--countdown <= 0)
        {
            countdown = controlStep;
            controlUpdate();
        }
        float* frame = frames + 2 * i;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);
        frame[0] = left.read (data) * wet.value + inL * dry.value;
        left.advance (lineLength);
        frame[1] = right.read (data) * wet.value + inR * dry.value;
        right.advance (lineLength);
        writeAndMove (data, writeIndex, lineLength, inL + inR);
        wet.advance();
        dry.advance();
    }
}

void MorFX_Chorus::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case -1: copyText (text, capacity, "Chorus"); break;
        case mixIndex: copyText (text, capacity, "Mix"); break;
        case rateIndex: copyText (text, capacity, "Rate"); break;
        case depthIndex: copyText (text, capacity, "Depth"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_Chorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == preDelayIndex)
        writeText (text, capacity, "%4.1f ms", 24.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}

// ---------------------------------------------------------------------------------------------------------

MorFX_SpaceChorus::MorFX_SpaceChorus()
{
    setChorusKinds (parameterKinds, parameterValues);
    applyStoredParameters();
}

MorFX_SpaceChorus::~MorFX_SpaceChorus() = default;

void MorFX_SpaceChorus::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    left.reset();
    right.reset();
    phase = 0.0f;
    bandLeft = lowLeft = bandRight = lowRight = 0.0f;
    countdown = 1;
    const int length = std::max (8, static_cast<int> (rate * 0.1f));
    sizeLine (lineLeft, length);
    lineLength = sizeLine (lineRight, length);
    // The crossover glides over 100 ms (twenty times the usual 5 ms): a step of it moves the tone between the
    // dry lows and the delayed highs, whose sum would otherwise jump while the line still holds the old split.
    crossoverNow.setRate (20.0f * rate);
}

void MorFX_SpaceChorus::setRate (float v) noexcept
{
    rateHz = rateLawHz (unitValue (v));
    phaseStep = 116.352f * rateHz / sampleRate;
    cookDepth();
}

void MorFX_SpaceChorus::cookDepth() noexcept
{
    const float rateValue = storedValue (rateIndex);
    const float f = 0.7f * storedValue (depthIndex) + 0.3f;
    depthSamples = (0.048f - 0.032f * rateValue) * sampleRate * f * f;
}

void MorFX_SpaceChorus::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            wetTarget = v;
            dryTarget = 1.0f - v * v;
            break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = 1.0f + 0.024f * sampleRate * v; break;
        // The two-integrator crossover turns unstable above a coefficient of 1 (low rates, top setting).
        case crossoverIndex: crossover = std::min ((10000.0f * v * v + 50.0f) / sampleRate, 1.0f); break;
        default: break;
    }
}

void MorFX_SpaceChorus::controlUpdate() noexcept
{
    preDelayNow = approachBy (preDelayNow, preDelaySamples, delayMovePerStep);
    depthNow = approachBy (depthNow, depthSamples, delayMovePerStep);
    phase = wrapPhase (phase + phaseStep, 2.0f);
    const float tri = phase <= 1.0f ? phase : 2.0f - phase;
    left.aim (preDelayNow + depthNow * tri, writeIndex, lineLength, controlStep);
    right.aim (preDelayNow + depthNow - depthNow * tri, writeIndex, lineLength, controlStep);
}

void MorFX_SpaceChorus::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, { { &crossoverNow, crossover } });
    if (blockSettles)
    {
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
    }

    float* dataL = lineLeft.data();
    float* dataR = lineRight.data();
    for (int i = 0; i < count; ++i)
    {
        if (--countdown <= 0)
        {
            countdown = controlStep;
            controlUpdate();
        }
        float* frame = frames + 2 * i;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);

        const float tapL = left.read (dataL);
        left.advance (lineLength);
        const float tapR = right.read (dataR);
        right.advance (lineLength);

        const float k = crossoverNow.next();
        const float highL = inL - lowLeft - bandLeft;
        bandLeft += k * highL;
        lowLeft += k * bandLeft;
        dataL[writeIndex] = highL;
        frame[0] = (tapR - tapL + lowLeft) * wet.value + inL * dry.value;

        const float highR = inR - lowRight - bandRight;
        bandRight += k * highR;
        lowRight += k * bandRight;
        dataR[writeIndex] = highR;
        frame[1] = (tapL - tapR + lowRight) * wet.value + inR * dry.value;

        wet.advance();
        dry.advance();
        if (--writeIndex < 0)
        {
            dataL[lineLength] = dataL[0];
            dataR[lineLength] = dataR[0];
            writeIndex = lineLength - 1;
        }
    }
}

void MorFX_SpaceChorus::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case -1: copyText (text, capacity, "Space Chorus"); break;
        case mixIndex: copyText (text, capacity, "Mix"); break;
        case rateIndex: copyText (text, capacity, "Rate"); break;
        case depthIndex: copyText (text, capacity, "Depth"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        case crossoverIndex: copyText (text, capacity, "Crossover"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_SpaceChorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == preDelayIndex)
        writeText (text, capacity, "%4.1f ms", 24.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}
