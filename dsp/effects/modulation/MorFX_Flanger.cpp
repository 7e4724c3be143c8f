/*
 * Two flangers over one shared base, each reading a short delay line through a tap whose delay
 * controlUpdate aims anew at every control step. beginBlock has to come before the clock runs,
 * because on a settling block it sets placeTap, which makes the next controlUpdate jump the tap
 * rather than glide it. MorFX_Flanger sweeps the whole delay with a sine. MorFX_StepFlange sweeps
 * with a triangle and splits the delay into a gliding part, held by the tap, and an offset that
 * jumps at each step and is crossfaded in render.
 */
#include "dsp/effects/modulation/SweptDelayFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far a step of Depth or Pre Del moves the delay the tap aims at per frame (1.5 % of the read speed).
constexpr float delayMovePerFrame = 0.015f;
} // namespace

// ---------------------------------------------------------------------------------------------------------

MorFX_Flanger::MorFX_Flanger()
    : FlangerEffect ({ { kindMix, kindPercent, kindRate, kindDepth, kindFeedback },
                       { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f, 0.5f },
                       "Flanger",
                       { nullptr, nullptr, nullptr, nullptr, nullptr, "Pre Del" } })
{
    // Depth and Pre Del read typed texts in the milliseconds they show.
    readThroughShownText = parameterBits ({ 3, 5 });
    applyStoredParameters();
}

void FlangerEffect::prepareLine (int lineFrames, int guards)
{
    tap.reset (1);
    lastLeft = lastRight = 0.0f;
    clock.restart();
    follower = followerCoefficient (0.05f, sampleRate);
    // The floor of eight frames keeps a very low sample rate from giving a line too short for the
    // few frames that controlUpdate takes off its end.
    line.prepare (std::max (8, lineFrames), guards);
}

void FlangerEffect::beginBlock (int count)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        span.settle (preDelaySamples, depthSamples);
        feedbackNow = feedback;
        placeTap = true;
    }
}

// ---------------------------------------------------------------------------------------------------------

void MorFX_Flanger::prepare()
{
    phase = 0.0f;
    // The longest delay is 12 ms of Pre Del plus 12 ms of Depth, which leaves 1 ms of the line to
    // spare.
    prepareLine (static_cast<int> (sampleRate * 0.025f));
}

void MorFX_Flanger::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: cookMix (v, 0.5f); break;
        case rateAlias:
        case rateIndex: cookRate (v, 1608.4955f); break;
        case depthIndex: depthSamples = 0.012f * sampleRate * v; break;
        case feedbackIndex: feedback = -0.95f * v; break;
        case preDelayIndex: preDelaySamples = 0.012f * sampleRate * v; break;
        default: break;
    }
}

void MorFX_Flanger::controlUpdate() noexcept
{
    span.follow (preDelaySamples, depthSamples, delayMovePerFrame * static_cast<float> (controlStep));
    phase = wrapPhase (phase + phaseStep, twoPi);
    // Where Depth exceeds Pre Del the delay folds back at zero instead of going negative: 100 -
    // 300 gives 200 frames.
    const float target = std::fabs (span.preDelay + span.depth * std::sin (phase));
    if (placeTap)
    {
        placeTap = false;
        line.place (tap, target);
    }
    line.aim (tap, target, controlStep);
}

void MorFX_Flanger::render (float* frames, int count, double, bool*)
{
    beginBlock (count);
    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            feedLine (inL, inR);
            writeFrame (frame, inL, inR, line.read (tap), line.read (tap, -1));
        });
}

void MorFX_Flanger::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    // The 12 here matches the 0.012 s in applyParameter; changing one alone makes the shown time
    // wrong.
    if (index == depthIndex || index == preDelayIndex)
        writeText (text, capacity, "%.2f ms", 12.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}

// ---------------------------------------------------------------------------------------------------------

MorFX_StepFlange::MorFX_StepFlange()
    : FlangerEffect ({ { kindMix, kindSync, kindRate, kindDepth, kindFeedback, kindPercent, kindRate, kindMix },
                       { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f, 0.5f, 0.0f, 0.0f },
                       "Step Flanger",
                       { nullptr, nullptr, nullptr, nullptr, nullptr, "Pre Del", "Step Rate", "Step Depth" } })
{
    // Depth and Pre Del read typed texts in the milliseconds they show.
    readThroughShownText = parameterBits ({ 3, 5 });
    applyStoredParameters();
}

void MorFX_StepFlange::prepare()
{
    sweepPhase = stepPhase = 0.0f;
    currentOffset = previousOffset = 0;
    fade = fadeStep = 0.0f;
    // Two more guard entries: the offset read interpolates a frame beyond the tap's.
    prepareLine (static_cast<int> (sampleRate * 0.012f), 4);
}

void MorFX_StepFlange::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: cookMix (v, 0.5f); break;
        case syncIndex:
            sync = v > 0.5f;
            applyParameter (stepRateIndex);
            break;
        case rateIndex: cookRate (v, 256.0f); break;
        case depthIndex: depthSamples = 0.004f * sampleRate * v; break;
        case feedbackIndex: feedback = -0.95f * v; break;
        case preDelayIndex: preDelaySamples = 0.004f * sampleRate * v; break;
        case stepRateIndex:
            stepHz = rateLawHz (unitValue (v));
            stepStep = 64.0f * stepHz / sampleRate;
            // getParameterDisplay uses the same mapping onto 0.25 to 1 and parseParameterText
            // undoes it, so the three must change together.
            syncFactor = syncDivisionFactor (0.25f + 0.75f * unitValue (v));
            break;
        // Rises fast and flattens out at 1: a value of 0.5 already gives 0.75.
        case stepDepthIndex: stepDepth = 2.0f * v - v * v; break;
        default: break;
    }
}

int MorFX_StepFlange::offsetIndex (int offset) const noexcept
{
    // One subtraction is enough to wrap, since the offset is shorter than the line.
    const int i = tap.index + offset;
    return i > line.entries() - 1 ? i - line.entries() : i;
}

void MorFX_StepFlange::controlUpdate() noexcept
{
    span.follow (preDelaySamples, depthSamples, delayMovePerFrame * static_cast<float> (controlStep));
    sweepPhase = wrapPhase (sweepPhase + phaseStep, 4.0f);
    // Runs from -1 at phase 0 up to 1 at phase 2 and back, so phase 3 gives 0.
    const float tri = (sweepPhase > 2.0f ? 4.0f - sweepPhase : sweepPhase) - 1.0f;
    const float e = std::fabs (tri * span.depth + span.preDelay);

    stepPhase += stepStep;
    if (stepPhase > 1.0f)
    {
        // The part beyond 1 is carried over, so the steps keep their average rate.
        stepPhase = wrapPhase (stepPhase - 1.0f, 1.0f);
        previousOffset = currentOffset;
        // Held inside the line: the offset and the gliding part together never reach past its end.
        const int held = std::min (static_cast<int> (e * stepDepth), line.frames() - 4);
        // Each frame takes two entries of the line. With e 100 and stepDepth 0.75, 75 frames are
        // held and the offset is 150 entries.
        currentOffset = 2 * std::max (held, 0);
        fade = 1.0f;
        fadeStep = 1.0f / 64.0f;
    }

    // The tap glides over what the step does not hold: 25 frames in the same example, and nothing
    // at full Step Depth.
    const float target = e - e * stepDepth;
    if (placeTap)
    {
        placeTap = false;
        line.place (tap, target);
    }
    // The tap and the offset share the line: the tap keeps clear of its end by the offset's length.
    line.aim (tap, std::min (target, static_cast<float> (line.frames() - 3 - currentOffset / 2)), controlStep);
}

void MorFX_StepFlange::render (float* frames, int count, double position, bool*)
{
    beginBlock (count);
    // A position that is not finite leaves the steps running freely at stepStep.
    if (sync && std::isfinite (position))
    {
        // The step phase locks to the song position; one that was about to step steps at the next control step.
        const double x = std::fmod (static_cast<double> (syncFactor) * position, 1.0);
        // fmod keeps the sign of the position, so a negative remainder of -0.25 becomes 0.75.
        const float aligned = static_cast<float> (x < 0.0 ? x + 1.0 : x);
        // A fall of more than 0.9 is taken as a wrap of the song phase: from 0.97 to 0.02
        // stepPhase becomes 1.02, and controlUpdate takes the step that a plain 0.02 would lose.
        stepPhase = stepPhase - aligned > 0.9f ? aligned + 1.0f : aligned;
    }

    const float* data = line.data();
    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            feedLine (inL, inR);

            // One fraction serves both the new and the old offset, because offsets are whole
            // frames.
            const float f = tap.fraction;
            const auto readPair = [&] (int at, float& l, float& r) noexcept
            {
                // The next frame of the same side lies two entries on, and the right side's value
                // one entry before the left's.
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
                // fade is the share of the old offset, which reaches zero after 64 frames.
                tapL += (oldL - tapL) * fade;
                tapR += (oldR - tapR) * fade;
            }
            writeFrame (frame, inL, inR, tapL, tapR);
        });
}

void MorFX_StepFlange::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        case depthIndex:
        case preDelayIndex: writeText (text, capacity, "%.2f ms", 4.0 * static_cast<double> (v)); break;
        case stepRateIndex:
            // The text follows the stored sync setting, whatever value is asked about.
            if (storedValue (syncIndex) > 0.5f)
                formatSyncDivision (text, capacity, 0.25f + 0.75f * unitValue (v));
            else
                writeText (text, capacity, "%.2f Hz", static_cast<double> (rateLawHz (unitValue (v))));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

// A synced Step Rate text reads back as the division it names (0 for none).
float MorFX_StepFlange::parseParameterText (int index, const char* text) const
{
    if (index != stepRateIndex || storedValue (syncIndex) <= 0.5f)
        return MorFX::parseParameterText (index, text);
    const float division = parseSyncDivision (text);
    // Undoes 0.25 + 0.75 v: a division of 0.5 reads back as a third, and 1 as 1.
    return division < 0.25f ? 0.0f : unitValue ((division - 0.25f) / 0.75f);
}
