#include "dsp/effects/modulation/MorFX_Flanger.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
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
// How far a step of Depth or Pre Del moves the delay the tap aims at per frame (1.5 % of the read speed).
constexpr float delayMovePerFrame = 0.015f;

int sizeInterleaved (std::vector<float>& line, int frames, int guards)
{
    const int entries = 2 * frames;
    if (line.size() != static_cast<std::size_t> (entries + guards))
        line.assign (static_cast<std::size_t> (entries + guards), 0.0f);
    else
        std::fill (line.begin(), line.end(), 0.0f);
    return entries;
}

// Writes a frame (left at the odd entry w, right below it) and moves down by one frame; on the wrap the
// guards take copies of the first frame.
inline void writeFrame (float* line, int& w, int entries, float left, float right) noexcept
{
    line[w] = left;
    line[w - 1] = right;
    w -= 2;
    if (w < 0)
    {
        w = entries - 1;
        line[entries] = line[0];
        line[entries + 1] = line[1];
    }
}

void setKinds (std::int32_t* kinds, std::atomic<float>* values, const std::int32_t* k, const float* d)
{
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        kinds[i] = k[i];
        values[i] = d[i];
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------

MorFX_Flanger::MorFX_Flanger()
{
    const std::int32_t kinds[numParameters] = { kindMix, kindPercent, kindRate, kindDepth, kindFeedback };
    const float defaults[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f, 0.5f };
    setKinds (parameterKinds, parameterValues, kinds, defaults);
    applyStoredParameters();
}

MorFX_Flanger::~MorFX_Flanger() = default;

void MorFX_Flanger::prepare()
{
    const float rate = sampleRate;
    writeIndex = 1;
    tap.reset (1);
    lastLeft = lastRight = 0.0f;
    phase = 0.0f;
    countdown = 1;
    follower = followerCoefficient (0.05f, rate);
    entries = sizeInterleaved (line, std::max (8, static_cast<int> (rate * 0.025f)), 2);
}

void MorFX_Flanger::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            dryTarget = 1.0f - v * v;
            wetTarget = (2.0f * v - v * v) * 0.5f;
            break;
        case rateAlias:
        case rateIndex:
            rateHz = rateLawHz (unitValue (v));
            phaseStep = 1608.4955f * rateHz / sampleRate;
            break;
        case depthIndex: depthSamples = 0.012f * sampleRate * v; break;
        case feedbackIndex: feedback = -0.95f * v; break;
        case preDelayIndex: preDelaySamples = 0.012f * sampleRate * v; break;
        default: break;
    }
}

void MorFX_Flanger::controlUpdate() noexcept
{
    const float most = delayMovePerFrame * static_cast<float> (controlStep);
    preDelayNow = approachBy (preDelayNow, preDelaySamples, most);
    depthNow = approachBy (depthNow, depthSamples, most);
    phase = wrapPhase (phase + phaseStep, twoPi);
    const float target = std::fabs (preDelayNow + depthNow * std::sin (phase));
    if (placeTap)
    {
        placeTap = false;
        tap.placeAt (target, writeIndex, entries, 2);
    }
    tap.aim (target, writeIndex, entries, controlStep, 2);
}

void MorFX_Flanger::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
        feedbackNow = feedback;
        placeTap = true;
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
        writeFrame (data, writeIndex, entries, inL + feedbackNow * lastLeft + 1.0e-8f,
                    inR + feedbackNow * lastRight + 1.0e-8f);
        lastLeft = tap.read (data, 2, 0);
        lastRight = tap.read (data, 2, -1);
        frame[0] = inL * dry.value - lastLeft * wet.value;
        frame[1] = inR * dry.value - lastRight * wet.value;
        tap.advance (entries, 2);
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * follower;
    }
}

void MorFX_Flanger::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case -1: copyText (text, capacity, "Flanger"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_Flanger::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == depthIndex || index == preDelayIndex)
        writeText (text, capacity, "%.2f ms", 12.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}

// ---------------------------------------------------------------------------------------------------------

MorFX_StepFlange::MorFX_StepFlange()
{
    const std::int32_t kinds[numParameters] = { kindMix,      kindSync,    kindRate, kindDepth,
                                                kindFeedback, kindPercent, kindRate, kindMix };
    const float defaults[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f, 0.5f, 0.0f, 0.0f };
    setKinds (parameterKinds, parameterValues, kinds, defaults);
    applyStoredParameters();
}

MorFX_StepFlange::~MorFX_StepFlange() = default;

void MorFX_StepFlange::prepare()
{
    const float rate = sampleRate;
    writeIndex = 1;
    tap.reset (1);
    lastLeft = lastRight = 0.0f;
    sweepPhase = stepPhase = 0.0f;
    currentOffset = previousOffset = 0;
    fade = fadeStep = 0.0f;
    countdown = 1;
    follower = followerCoefficient (0.05f, rate);
    entries = sizeInterleaved (line, std::max (8, static_cast<int> (rate * 0.012f)), 4);
}

void MorFX_StepFlange::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            dryTarget = 1.0f - v * v;
            wetTarget = (2.0f * v - v * v) * 0.5f;
            break;
        case syncIndex:
            sync = v > 0.5f;
            applyParameter (stepRateIndex);
            break;
        case rateIndex: sweepStep = 256.0f * rateLawHz (unitValue (v)) / sampleRate; break;
        case depthIndex: depthSamples = 0.004f * sampleRate * v; break;
        case feedbackIndex: feedback = -0.95f * v; break;
        case preDelayIndex: preDelaySamples = 0.004f * sampleRate * v; break;
        case stepRateIndex:
            stepHz = rateLawHz (unitValue (v));
            stepStep = 64.0f * stepHz / sampleRate;
            syncFactor = syncDivisionFactor (0.25f + 0.75f * unitValue (v));
            break;
        case stepDepthIndex: stepDepth = 2.0f * v - v * v; break;
        default: break;
    }
}

int MorFX_StepFlange::offsetIndex (int offset) const noexcept
{
    const int i = tap.index + offset;
    return i > entries - 1 ? i - entries : i;
}

void MorFX_StepFlange::controlUpdate() noexcept
{
    const float most = delayMovePerFrame * static_cast<float> (controlStep);
    preDelayNow = approachBy (preDelayNow, preDelaySamples, most);
    depthNow = approachBy (depthNow, depthSamples, most);
    sweepPhase = wrapPhase (sweepPhase + sweepStep, 4.0f);
    const float tri = (sweepPhase > 2.0f ? 4.0f - sweepPhase : sweepPhase) - 1.0f;
    const float e = std::fabs (tri * depthNow + preDelayNow);

    stepPhase += stepStep;
    if (stepPhase > 1.0f)
    {
        stepPhase = wrapPhase (stepPhase - 1.0f, 1.0f);
        previousOffset = currentOffset;
        // Held inside the line: the offset and the gliding part together never reach past its end.
        const int held = std::min (static_cast<int> (e * stepDepth), entries / 2 - 4);
        currentOffset = 2 * std::max (held, 0);
        fade = 1.0f;
        fadeStep = 1.0f / 64.0f;
    }

    const float target = e - e * stepDepth;
    if (placeTap)
    {
        placeTap = false;
        tap.placeAt (target, writeIndex, entries, 2);
    }
    // The tap and the offset share the line: the tap keeps clear of its end by the offset's length.
    tap.aim (std::min (target, static_cast<float> (entries / 2 - 3 - currentOffset / 2)), writeIndex, entries,
             controlStep, 2);
}

void MorFX_StepFlange::render (float* frames, int count, double position, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
        feedbackNow = feedback;
        placeTap = true;
    }
    if (sync && std::isfinite (position))
    {
        // The step phase locks to the song position; one that was about to step steps at the next control step.
        const double x = std::fmod (static_cast<double> (syncFactor) * position, 1.0);
        const float aligned = static_cast<float> (x < 0.0 ? x + 1.0 : x);
        stepPhase = stepPhase - aligned > 0.9f ? aligned + 1.0f : aligned;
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
        writeFrame (data, writeIndex, entries, inL + feedbackNow * lastLeft + 1.0e-8f,
                    inR + feedbackNow * lastRight + 1.0e-8f);

        const float f = tap.fraction;
        const auto readPair = [&] (int at, float& l, float& r) noexcept
        {
            l = data[at] + (data[at + 2] - data[at]) * f;
            r = data[at - 1] + (data[at + 1] - data[at - 1]) * f;
        };
        float tapL, tapR;
        readPair (offsetIndex (currentOffset), tapL, tapR);
        if (fade > 0.0f)
        {
            fade -= fadeStep;
            if (fade < 0.0f)
                fade = fadeStep = 0.0f;
            float oldL, oldR;
            readPair (offsetIndex (previousOffset), oldL, oldR);
            tapL += (oldL - tapL) * fade;
            tapR += (oldR - tapR) * fade;
        }
        lastLeft = tapL;
        lastRight = tapR;
        frame[0] = inL * dry.value - tapL * wet.value;
        frame[1] = inR * dry.value - tapR * wet.value;
        tap.advance (entries, 2);
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * follower;
    }
}

void MorFX_StepFlange::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case -1: copyText (text, capacity, "Step Flanger"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        case stepRateIndex: copyText (text, capacity, "Step Rate"); break;
        case stepDepthIndex: copyText (text, capacity, "Step Depth"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_StepFlange::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case depthIndex:
        case preDelayIndex: writeText (text, capacity, "%.2f ms", 4.0 * static_cast<double> (v)); break;
        case stepRateIndex:
            if (storedValue (syncIndex) > 0.5f)
                formatSyncDivision (text, capacity, 0.25f + 0.75f * unitValue (v));
            else
                writeText (text, capacity, "%.2f Hz", static_cast<double> (rateLawHz (unitValue (v))));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
