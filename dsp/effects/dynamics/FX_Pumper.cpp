/*
 * Multiplies the sound by a gain that can dip and recover at the note divisions of the song.
 * render checks the song position once per block, then counts frames down to the next trigger,
 * which starts attack (0), hold (1) and release (2), ending in rest (3). Each stage yields a curve
 * value, and the gain is that value times span plus floorInUse, so changing one of the three alone
 * makes the gain jump.
 */
#include "dsp/effects/dynamics/FX_Pumper.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
// perBeat counts triggers per beat: 0.25 is one every four beats, 1.5 is three in every two.
struct Division
{
    const char* text;
    double perBeat;
};

constexpr Division divisions[FX_Pumper::divisionCount] = {
    { "Bar", 0.25 }, { "1/2", 0.5 },  { "1/2T", 0.75 }, { "1/4", 1.0 },  { "1/4T", 1.5 },   { "1/8", 2.0 },
    { "1/8T", 3.0 }, { "1/16", 4.0 }, { "1/16T", 6.0 }, { "1/32", 8.0 }, { "1/32T", 12.0 },
};

const Division& divisionAt (float v)
{
    return divisions[clampedTableIndex (unitValue (v), 10.9f, FX_Pumper::divisionCount)];
}

// The attack curve ends and the release curve starts at 0.01 too, so changing this alone would put
// a step at both ends of the hold.
constexpr float holdValue = 0.01f;
// Countdowns beyond this (slow tempos with long divisions) are held here: a day at the highest rate.
constexpr double longestCountdown = 1.0e9;
} // namespace

FX_Pumper::FX_Pumper()
    : MorFX (readingShownTexts ({ { kindDepth, kindDepth, kindDepth, kindDepth, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f },
                                  "Pumper",
                                  { "Depth", "Attack", "Hold", "Release", "Shape", "Shift", "Speed" } },
                                { 5, 6 }))
{
    // The power that takes 0.9 down to 0.01, about 43.7; scaled by progress it gives 0.1 half way.
    curveConstant = std::log (0.01f) / std::log (0.9f);
    releaseStart = std::pow (0.9f, curveConstant);
    for (int i = 0; i <= speedParameter; ++i)
        applyParameter (i);
    takeTempo();
}

void FX_Pumper::takeTempo() noexcept
{
    framesPerBeatNow = samplesPerBeat();
    beatsPerFrame = 1.0 / framesPerBeatNow;
}

// A countdown already running keeps the frames it got at the old tempo until it runs out or the
// position jumps.
void FX_Pumper::applyTempo()
{
    takeTempo();
}

void FX_Pumper::prepare()
{
    const float rate = sampleRate;
    stage = 3;
    progress = 1.0f;
    sinceTrigger = noTriggerYet;
    gain = 1.0f;
    span = 1.0f;
    tailLength = static_cast<std::int32_t> (0.05f * rate);
    envelopeValue = 1.0f;
    shiftMilliseconds = 0.0f;
}

void FX_Pumper::afterRate()
{
    takeTempo();
    countdown = static_cast<int> (std::min (framesPerBeatNow, longestCountdown));
    expectedPosition = 0.0;
    positionSeen = false;
    // At rest the curve value is 1, so floor and span must add up to 1 for full gain, as 0.25 and
    // 0.75 do.
    floorInUse = floorTarget;
    span = 1.0f - floorTarget;
    gain = 1.0f;
}

void FX_Pumper::applyParameter (int index)
{
    const float v = storedValue (index);
    const float rate = sampleRate;
    switch (index)
    {
        case depthParameter: floorTarget = (1.0f - v) * (1.0f - v); break;
        // Progress per frame is the inverse of a stage's length in frames: attack 1 to 101 ms,
        // hold 0.5 to 500.5 ms, release 10 ms to 1.01 s.
        case attackParameter: stageAdvance[0] = 1.0f / (v + 0.01f) / (0.1f * rate); break;
        case holdParameter: stageAdvance[1] = 1.0f / (v * v + 0.001f) / (0.5f * rate); break;
        case releaseParameter: stageAdvance[2] = 1.0f / (v * v + 0.01f) / rate; break;
        case shapeParameter: shapeExponent = std::pow (100.0f, v); break;
        case shiftParameter:
        {
            const float u = 2.0f * v - 1.0f;
            shiftMilliseconds = u * u * (u < 0.0f ? -80.0f : 120.0f) - 20.0f;
            break;
        }
        case speedParameter: divisionsPerBeat = divisionAt (v).perBeat; break;
        default: break;
    }
}

int FX_Pumper::framesToNextTrigger (int frame, double position) const noexcept
{
    double b = frame * beatsPerFrame + (std::isfinite (position) ? position : 0.0);
    // fmod keeps the sign, so a position before the song start is moved up by a bar: -0.5 becomes
    // 3.5.
    if (b < 0.0)
        b = std::fmod (b, barBeats) + barBeats;
    const double interval = 1.0 / divisionsPerBeat;
    const double c = b < 1.0e-6 ? 0.0 : interval - std::fmod (b, interval);
    const double ahead = std::trunc (std::min (c * framesPerBeatNow, longestCountdown));
    // The negative factor makes a later shift add frames: +10 ms at 48000 Hz gives -480, which the
    // subtraction below turns into 480 more.
    const double shift = std::trunc (shiftMilliseconds * sampleRate * -0.001f);
    return static_cast<int> (std::max (1.0, ahead - shift));
}

void FX_Pumper::render (float* frames, int count, double position, bool*)
{
    if (! std::isfinite (position) || (positionSeen && position == lastPosition))
        position = expectedPosition;
    else
    {
        lastPosition = position;
        positionSeen = true;
    }
    // Differences within 0.01 beat leave the countdown running, so rounding in the position does
    // not restart it. The second test holds for the first block after prepare.
    if (std::fabs (position - expectedPosition) > 0.01 || sinceTrigger == noTriggerYet)
        countdown = framesToNextTrigger (0, position);

    const float lnPoint9 = std::log (0.9f);
    const double tenthOfDivision = 0.1 / divisionsPerBeat;
    for (int i = 0; i < count; ++i)
    {
        if (countdown <= 0)
        {
            countdown = framesToNextTrigger (i, position);
            // With a negative shift the recount can return 1 frame repeatedly until the division
            // itself has passed. Such repeats are dropped until a tenth of a division has gone by:
            // 2400 frames for 1/4 at 24000 frames per beat.
            if (sinceTrigger * beatsPerFrame > tenthOfDivision)
            {
                // The span runs from the new floor to the present gain (upwards when the floor is now above it) and
                // the curve starts again from its top: a trigger while the gain is still down, or with a new
                // depth, carries on from the present gain without a jump.
                floorInUse = floorTarget;
                span = gain - floorInUse;
                envelopeValue = 1.0f;
                stage = 0;
                progress = 0.0f;
                sinceTrigger = 0;
            }
        }

        switch (stage)
        {
            case 0: envelopeValue = std::min (envelopeValue, std::exp (lnPoint9 * curveConstant * progress)); break;
            case 1: envelopeValue = holdValue; break;
            case 2:
                if (curveFraction >= 1.0f)
                {
                    previousPoint = nextPoint;
                    // Aims 20 frames ahead, the time curveFraction takes to reach 1, so pow runs
                    // about once per 20 frames. At p = 0.5 a shapeExponent of 1 gives 0.1 and one
                    // of 10 about 0.996, an earlier swell.
                    const float p = std::max (0.0f, 1.0f - (20.0f * stageAdvance[2] + progress));
                    nextPoint = std::pow (0.9f, std::pow (p, shapeExponent) * curveConstant);
                    curveFraction = 0.0f;
                }
                envelopeValue = (1.0f - curveFraction) * previousPoint + curveFraction * nextPoint;
                curveFraction += 0.05f;
                break;
            default: envelopeValue = 1.0f; break;
        }

        gain = envelopeValue * span + floorInUse;
        float* frame = frames + 2 * i;
        frame[0] = gain * boundedInput (frame[0]);
        frame[1] = gain * boundedInput (frame[1]);

        if (progress < 1.0f && stage <= 2)
            progress += stageAdvance[stage];
        if (progress >= 1.0f)
        {
            switch (stage)
            {
                case 0:
                    stage = 1;
                    progress = 0.0f;
                    span = 1.0f - gain;
                    break;
                case 1:
                    stage = 2;
                    progress = 0.0f;
                    previousPoint = nextPoint = releaseStart;
                    curveFraction = 1.0f;
                    // The attack may have started below full gain; this span lets the release end
                    // at 1 all the same.
                    span = 1.0f - floorInUse;
                    break;
                case 2:
                    stage = 3;
                    progress = 0.0f;
                    span = 1.0f - floorInUse;
                    break;
                default: span = 1.0f - floorInUse; break;
            }
        }
        --countdown;
        if (sinceTrigger < 2 * noTriggerYet)
            ++sinceTrigger;
    }
    expectedPosition = count * beatsPerFrame + position;
}

void FX_Pumper::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    if (index == effectNameIndex)
    {
        copyText (text, capacity, "Pumper");
        return;
    }
    const float v = displayedValue (index, value);
    switch (index)
    {
        case shiftParameter:
        {
            // Has to match the curve in applyParameter: 0.75 shows 10 ms, 0.25 shows -40 ms.
            const float u = 2.0f * unitValue (v) - 1.0f;
            writeText (text, capacity, "%.0f ms", static_cast<double> (u * u * (u < 0.0f ? -80.0f : 120.0f) - 20.0f));
            break;
        }
        case speedParameter: copyText (text, capacity, divisionAt (v).text); break;
        default: writePercent (text, capacity, v); break;
    }
}
