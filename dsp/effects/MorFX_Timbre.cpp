#include "dsp/effects/MorFX_Timbre.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"

#include "dsp/effects/TimbreProfiles.h"
#include "dsp/common/Random.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
constexpr float antiDenormal = 1.0e-8f;
constexpr float quietLevel = 0.003f;
constexpr float fadeStep = 0.001f;
// How often a Depth change redesigns the filters on its way, in frames.
constexpr std::int32_t depthRedesignFrames = 32;
// How long a profile fade stays all dry after the switch.
constexpr float peakHoldSeconds = 0.01f;

// A crackle level this small is inaudible; flushing it ends the decay instead of leaving it stuck in
// the denormal range.
constexpr float crackleFloor = 1.0e-12f;
// The crackle is held this long after the music stops, then decays by e^(e^logOfCrackleDecayRate) a second
// (about 126 dB a second).
constexpr float crackleHoldSeconds = 0.3f;
constexpr float logOfCrackleDecayRate = 2.67692f;
// Measured on the sound (full-scale bursts, every profile, flutter and noise at their extremes): the filters
// and the flutter's line ring out within this, and the rumble within the longer one after the crackle ends.
constexpr double timbreRingSeconds = 0.1;
constexpr double rumbleRingSeconds = 0.5;
// The crackle's amplitude follows its level at each click, a third of the way (the clicks come 0.17 s apart on
// average), from at most this share of the level: it fades out that many clicks after the level has gone.
constexpr double crackleAmplitudeShare = 0.4;
constexpr double crackleFollowPerClick = 0.33;
constexpr double meanClickSeconds = 0.17;

// The Vinyl Noise law: the crackle's level, up to 0.44, along a square law that steepens past the middle.
float vinylNoiseLevel (float v) noexcept
{
    return 0.4f * (v < 0.5f ? v * v : 10.0f * (v - 0.5f) * (v - 0.5f) + 0.25f);
}

constexpr int flutterOffsets[9] = { 0, 1, 3, 6, 11, 12, 13, 14, 15 };
constexpr float flutterSpeedFactors[6] = { 0.91f, 1.02f, 1.23f, 1.37f, 1.58f, 1.76f };

constexpr const char* parameterNames[MorFX::numParameters] = {
    "",
    "",
    "Timbre",
    "Timbre Depth",
    "Vinyl Distortion",
    "Vinyl Noise",
    "Flutter",
    "Monofy",
    "Sizzle Profile",
    "Sizzle Volume",
    "",
    "",
};

constexpr const char* sizzleProfileNames[] = { "A", "B", "C", "D" };

bool isPercentParameter (int index) noexcept
{
    return (index >= 3 && index <= 7) || index == 9;
}

// The linear block ramp: the per-frame step toward the target; the last 0.001 is covered over one block
// (a jump would click), after which the value takes the target itself.
float rampStep (float& value, float target, int count) noexcept
{
    const float distance = target - value;
    if (std::fabs (distance) > 0.001f)
        return count <= 1000 ? distance * 0.001f : distance / static_cast<float> (count);
    if (std::fabs (distance) > 1.0e-6f)
        return distance / static_cast<float> (count);
    value = target;
    return 0.0f;
}

float decibelsToGain (float decibels) noexcept
{
    return std::pow (10.0f, decibels / 20.0f);
}

int wrapIndex (int index, int length) noexcept
{
    index %= length;
    return index < 0 ? index + length : index;
}
} // namespace

MorFX_Timbre::MorFX_Timbre()
{
    readThroughShownText = parameterBits ({ 2 });
    applyStoredParameters();
    designedDepth = depth;
}

void MorFX_Timbre::clearState() noexcept
{
    distortionState = {};
    resonatorLeft = {};
    resonatorRight = {};
    clickCountdown = 0;
    rumble = {};
    std::fill (flutterLeft.begin(), flutterLeft.end(), 0.0f);
    std::fill (flutterRight.begin(), flutterRight.end(), 0.0f);
}

void MorFX_Timbre::prepare()
{
    const float rate = sampleRate;
    designedProfile = -1;
    flutterPhase = 0.0f;

    const auto newLength = std::max (2, static_cast<int> (0.01f * rate));
    if (newLength != flutterLength || flutterLeft.empty())
    {
        flutterLength = newLength;
        flutterLeft.assign (static_cast<std::size_t> (flutterLength), 0.0f);
        flutterRight.assign (static_cast<std::size_t> (flutterLength), 0.0f);
    }
    flutterWrite = flutterRead = flutterPrevious = flutterStep = 1;
    clearState();

    rumbleCoefficient = 500.0f / rate;
    tailLength = static_cast<std::int32_t> (2.0f * rate);
}

void MorFX_Timbre::afterRate()
{
    const float rate = sampleRate;
    noiseAmplitude = 0.0f;
    crackleLevel = 0.0f;
    const float r = randomUnipolar();
    eventFlag = 0.0f;
    walk = 0.0f;
    eventMark = -1;
    eventCountdown = static_cast<std::int32_t> (r * rate);
    flutterBaseSpeed = 96.0f / rate;
    flutterSpeed = flutterBaseSpeed;
    walkCoefficient = 32.0f / rate;

    clickIntervalScale = std::exp (-0.186f);
    clickSlope = 40.0f;
    clickThreshold = 0.038f;
    distortionCurve = 0.75f;
    resonatorSpread = 0.66f;
    resonatorDamping = 0.7f;
    holdLength = static_cast<std::int32_t> (crackleHoldSeconds * rate);
    distortionFrequency = std::min (1.0f, 439.823f / rate);
    resonatorBase = (14000.0f / rate) * (6.7f - 8.0f * 14000.0f / rate);
    crackleDecay = std::exp (-std::exp (logOfCrackleDecayRate) / rate);
    walkScale = 0.2f;
    holdCounter = holdLength;
    lastInput = 0.0f;

    designProfile (FilterMove::reset);
    distortionNow = distortionTarget;
    widthNow = widthTarget;
    outputGainNow = outputGainTarget;
    crossfade = 0.0f;
    crossfadeStep = 0.0f;
    peakHold = 0;
}

void MorFX_Timbre::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);
    switch (index)
    {
        case 2: profile = timbreProfileIndex (v); break;
        case 3: depth = v; break;
        case 4:
        {
            const float amount = 0.4f * v;
            distortionTarget = amount * amount * 16.0f;
            distortionDamping = 1.0f;
            break;
        }
        case 5: noiseLevel = vinylNoiseLevel (v); break;
        case 6: flutterDepth = sampleRate * 7.44e-5f * v * v; break;
        case 7: widthTarget = 1.0f - v; break;
        default: break;
    }
}

void MorFX_Timbre::followDepth() noexcept
{
    if (--depthCountdown > 0)
        return;
    depthCountdown = depthRedesignFrames;
    // The whole Depth range takes about 50 ms.
    const float most = static_cast<float> (depthRedesignFrames) / (0.05f * sampleRate);
    const float next = depth > designedDepth + most ? designedDepth + most
                                                    : (depth < designedDepth - most ? designedDepth - most : depth);
    designProfile (FilterMove::glide, next);
}

void MorFX_Timbre::designProfile (FilterMove move, float designDepth) noexcept
{
    const auto& p = timbreProfile (profile);
    const float shaped = 1.0f - (1.0f - designDepth) * (1.0f - designDepth);

    highPass1On = p.highPass1 > 1.0f;
    highPass2On = p.highPass2 > 1.0f;
    lowPass1On = p.lowPass1 < 20000.0f;
    lowPass2On = p.lowPass2 < 20000.0f;
    band1On = p.band1.gainDb != 0.0f;
    band2On = p.band2.gainDb != 0.0f;
    band3On = p.band3.gainDb != 0.0f;
    band4On = p.band4.gainDb != 0.0f;

    // Stages above the Nyquist frequency would turn unstable at low sample rates.
    const float highest = 0.49f * sampleRate;
    const auto design = [&] (StereoBiquad& filter, float frequency, float gain, float q, int type)
    { filter.set (biquadCoefficients (std::min (frequency, highest), gain, q, 1.0f, sampleRate, type), move); };
    const auto highPassAt = [&] (float f) { return (f - 10.0f) * shaped + 10.0f; };
    const auto lowPassAt = [&] (float f) { return 20000.0f - (20000.0f - f) * shaped; };
    const auto bandGain = [&] (const TimbreBand& b) { return decibelsToGain (shaped * b.gainDb); };

    if (highPass1On)
        design (highPass1, highPassAt (p.highPass1), 1.0f, 1.0f, GlidingBiquad::highPass);
    if (highPass2On)
        design (highPass2, highPassAt (p.highPass2), 1.0f, 1.0f, GlidingBiquad::highPass);
    if (lowPass1On)
        design (lowPass1, lowPassAt (p.lowPass1), 1.0f, 1.0f, GlidingBiquad::lowPass);
    if (lowPass2On)
        design (lowPass2, lowPassAt (p.lowPass2), 1.0f, 1.0f, GlidingBiquad::lowPass);
    design (colourLowPass, p.colourLowPass, 1.0f, 1.0f, GlidingBiquad::lowPass);

    if (band1On)
        design (band1, p.band1.frequency, bandGain (p.band1), p.band1.q,
                p.band1Shelf ? GlidingBiquad::lowShelf : GlidingBiquad::peaking);
    if (band2On)
        design (band2, p.band2.frequency, bandGain (p.band2), p.band2.q, GlidingBiquad::peaking);
    if (band3On)
        design (band3, p.band3.frequency, bandGain (p.band3), p.band3.q, GlidingBiquad::peaking);
    if (band4On)
        design (band4, p.band4.frequency, bandGain (p.band4), p.band4.q,
                p.band4Shelf ? GlidingBiquad::highShelf : GlidingBiquad::peaking);

    designedProfile = profile;
    designedDepth = designDepth;
    outputGainTarget = decibelsToGain (shaped * p.outputGainDb);
    if (move != FilterMove::glide)
        outputGainNow = outputGainTarget;
}

float MorFX_Timbre::distort (float x) noexcept
{
    auto& [band, low] = distortionState;
    const float f = distortionFrequency;

    const float e = (x + lastInput) * 0.5f;
    lastInput = x;
    const float h1 = e - distortionDamping * band - low;
    band += f * h1;
    const float h2 = x - distortionDamping * band - (band * f + low);
    low = band * f + low;
    band += f * h2;
    low += f * band;

    const auto shape = [this] (float h)
    {
        const float a = std::fabs (h);
        return a + distortionCurve * (4.0f * a * a - a);
    };
    return (shape (h1) * distortionNow + e + shape (h2) * distortionNow + x) * 0.5f;
}

void MorFX_Timbre::applyVinyl (float& left, float& right, bool quiet) noexcept
{
    // Crackle envelope: held for a while after the music stops, then decaying.
    if (quiet)
    {
        if (holdCounter < holdLength)
            ++holdCounter;
        else if ((crackleLevel *= crackleDecay) < crackleFloor)
            crackleLevel = 0.0f;
    }
    else
    {
        crackleLevel = noiseLevel;
        holdCounter = 0;
        if (noiseAmplitude < 0.2f * noiseLevel)
            noiseAmplitude = 0.4f * noiseLevel;
    }

    float dL = distort (left);
    float dR = distort (right);

    float r = randomUnipolar();

    // Crackle walk with its events.
    --eventCountdown;
    if (eventCountdown < 0 || eventCountdown == eventMark)
    {
        walk += (r - 0.5f) * 4.0f * walkScale * walkScale * crackleLevel;
        if (eventCountdown < 0)
            eventCountdown = static_cast<std::int32_t> ((r + 0.8f) * sampleRate);
        r = randomUnipolar();
        eventMark = r > 0.75f ? -1 : static_cast<std::int32_t> (0.04f * sampleRate * r + 0.02f);
        eventFlag = eventMark % 2 != 0 ? 1.0f : 0.0f;
    }
    walk += walkCoefficient * (antiDenormal - walk);

    // Rumble.
    rumble.band += rumbleCoefficient
                   * ((eventFlag * walk + r - 0.5f) * noiseAmplitude + antiDenormal - rumble.band - rumble.low);
    rumble.low += rumbleCoefficient * rumble.band;
    dL += rumble.low;
    dR += rumble.low;

    // Click pair.
    float pL = antiDenormal, pR = antiDenormal;
    if (r < clickThreshold)
    {
        const float k = (r - clickThreshold) * clickSlope;
        pL = rumble.low * k + rumble.band * k;
        pR = pL - 2.0f * rumble.band * k;
    }

    --clickCountdown;
    if (clickCountdown < 0)
    {
        resonatorCoefficient = ((r - 1.0f) * resonatorSpread + 1.0f) * resonatorBase;
        noiseAmplitude += (0.4f * crackleLevel * r - noiseAmplitude) * 0.33f;
        const float r2 = r * r;
        clickCountdown = static_cast<std::int32_t> (r2 * r2 * clickIntervalScale * sampleRate);
        const float u = r2 * crackleLevel;
        const float r1 = randomUnipolar();
        const float r3 = randomUnipolar();
        pL = r1 * r1 * u;
        pR = r3 * r3 * u;
    }

    // Click resonators.
    const float n = (1.0f - eventFlag) * walk;
    const float f = resonatorCoefficient;
    resonatorLeft.band += f * (pL + n - resonatorDamping * resonatorLeft.band - resonatorLeft.low);
    resonatorLeft.low += f * resonatorLeft.band;
    resonatorRight.band += f * (pR + n - resonatorDamping * resonatorRight.band - resonatorRight.low);
    resonatorRight.low += f * resonatorRight.band;

    left += colourLowPass.left.process (resonatorLeft.low + dL - left);
    right += colourLowPass.right.process (resonatorRight.low + dR - right);
}

void MorFX_Timbre::applyProfileFilters (float& left, float& right) noexcept
{
    const auto run = [&] (bool on, StereoBiquad& filter)
    {
        if (on)
        {
            left = filter.left.process (left);
            right = filter.right.process (right);
        }
    };
    run (highPass1On, highPass1);
    run (highPass2On, highPass2);
    run (band1On, band1);
    run (band2On, band2);
    run (band3On, band3);
    run (band4On, band4);
    run (lowPass1On, lowPass1);
    run (lowPass2On, lowPass2);
}

void MorFX_Timbre::applyFlutter (float& left, float& right) noexcept
{
    flutterPhase += flutterSpeed;
    if (flutterPhase > 1.0f)
    {
        flutterPhase -= 1.0f;
        if (++flutterStep >= 16)
        {
            flutterStep = 0;
            const auto choice = static_cast<int> (randomUnipolar() * 5.99f);
            flutterSpeed = flutterSpeedFactors[std::clamp (choice, 0, 5)] * flutterBaseSpeed;
        }
        flutterPrevious = flutterRead;
        const int offset = flutterOffsets[flutterStep <= 8 ? flutterStep : 16 - flutterStep];
        flutterRead = wrapIndex (flutterWrite + static_cast<int> (static_cast<float> (offset) * flutterDepth),
                                 flutterLength);
    }
    const float b = flutterPhase > 1.0f ? 1.0f : (3.0f - 2.0f * flutterPhase) * flutterPhase * flutterPhase;

    flutterLeft[static_cast<std::size_t> (flutterWrite)] = left;
    flutterRight[static_cast<std::size_t> (flutterWrite)] = right;
    flutterWrite = wrapIndex (flutterWrite - 1, flutterLength);

    const auto read = static_cast<std::size_t> (flutterRead);
    const auto previous = static_cast<std::size_t> (flutterPrevious);
    left = b * flutterLeft[read] + (1.0f - b) * flutterLeft[previous];
    right = b * flutterRight[read] + (1.0f - b) * flutterRight[previous];
    flutterRead = wrapIndex (flutterRead - 1, flutterLength);
    flutterPrevious = wrapIndex (flutterPrevious - 1, flutterLength);
}

bool MorFX_Timbre::enterBlock (int count, bool* silent)
{
    if (! inputSilent)
    {
        tailCounter = tailLength;
        return true;
    }
    if (tailCounter < 0)
    {
        distortionNow = distortionTarget;
        widthNow = widthTarget;
        outputGainNow = outputGainTarget;
        if (crossfade != 0.0f)
        {
            crossfade = 0.0f;
            crossfadeStep = 0.0f;
            peakHold = 0;
            designProfile (FilterMove::reset);
        }
        return false;
    }
    tailCounter -= count;
    *silent = false;
    return true;
}

void MorFX_Timbre::render (float* frames, int count, double, bool* silent)
{
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it:
        // a new effect starts at its configured profile instead of fading over from the constructor's.
        if (profile != designedProfile || depth != designedDepth)
            designProfile (FilterMove::reset);
        distortionNow = distortionTarget;
        widthNow = widthTarget;
        outputGainNow = outputGainTarget;
    }

    if (crossfade == 0.0f && profile != designedProfile)
        crossfade = crossfadeStep = fadeStep;

    // The input as boundedInput takes it, bounded in place ahead of the loops.
    boundInput (frames, count);

    const float widthStep = rampStep (widthNow, widthTarget, count);
    const float distortionStep = rampStep (distortionNow, distortionTarget, count);
    const float gainStep = rampStep (outputGainNow, outputGainTarget, count);

    if (widthStep == 0.0f && distortionStep == 0.0f && gainStep == 0.0f && onlyFiltersAct())
    {
        renderFiltersOnly (frames, count);
    }
    else
    {
        renderFrames (frames, count, widthStep, distortionStep, gainStep);
    }

    if (inputSilent)
        inaudibleTail.endAfter (frames, count, flutterLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
}

bool MorFX_Timbre::onlyFiltersAct() const noexcept
{
    // No fade, no depth on its way, no vinyl, no flutter (nor its read points on their way back).
    if (profileMoves())
        return false;
    if (distortionNow > 0.0f || crackleLevel > 0.0f || noiseLevel > 0.0f)
        return false;
    return ! (flutterDepth > 0.0f || flutterRead != flutterWrite || flutterPrevious != flutterWrite);
}

bool MorFX_Timbre::profileMoves() const noexcept
{
    if (crossfade != 0.0f || crossfadeStep != 0.0f || peakHold != 0 || profile != designedProfile
        || depth != designedDepth)
        return true;
    const StereoBiquad* stages[] = { &highPass1, &highPass2, &band1, &band2, &band3, &band4, &lowPass1, &lowPass2 };
    const bool on[] = { highPass1On, highPass2On, band1On, band2On, band3On, band4On, lowPass1On, lowPass2On };
    for (std::size_t k = 0; k < std::size (stages); ++k)
        if (on[k] && (stages[k]->left.isGliding() || stages[k]->right.isGliding()))
            return true;
    return false;
}

void MorFX_Timbre::collectRunningStages (RunningStages& running) noexcept
{
    // In the order applyProfileFilters runs them.
    StereoBiquad* const stages[] = { &highPass1, &highPass2, &band1, &band2, &band3, &band4, &lowPass1, &lowPass2 };
    const bool on[] = { highPass1On, highPass2On, band1On, band2On, band3On, band4On, lowPass1On, lowPass2On };
    running.count = 0;
    for (std::size_t k = 0; k < std::size (stages); ++k)
        if (on[k])
            running.add (*stages[k]);
}

void MorFX_Timbre::renderFiltersOnly (float* frames, int count) noexcept
{
    RunningStages running;
    collectRunningStages (running);

    // All stages frame by frame: each stage's recursion waits on its own past only, so the stages of
    // neighbouring frames overlap. A sounding frame resets the crackle hold, as in every block.
    const stereo_lanes::Lanes offset { antiDenormal, 0.0f, 0.0f, 0.0f };
    const float wet = outputGainNow;
    const float width = widthNow;
    bool sounding = false;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        stereo_lanes::Lanes y = stereo_lanes::load (frame) + offset;
        sounding |= ! (std::fabs (y[0] + y[1]) <= quietLevel);
        y = running.process (y);
        const float left = wet * y[0];
        const float right = wet * y[1];
        const float side = (left - right) * width;
        frame[0] = (left + right + side) * 0.5f;
        frame[1] = (left + right - side) * 0.5f;
    }
    running.storeBack();

    if (sounding)
    {
        crackleLevel = noiseLevel;
        holdCounter = 0;
        if (noiseAmplitude < 0.2f * noiseLevel)
            noiseAmplitude = 0.4f * noiseLevel;
    }
}

void MorFX_Timbre::renderFrames (float* frames, int count, float widthStep, float distortionStep, float gainStep) noexcept
{
    const bool flutterReady = flutterLength > 0 && ! flutterLeft.empty();
    // While nothing moves the profile filters within this block, they run in lanes.
    const bool lanes = ! profileMoves();
    RunningStages running;
    if (lanes)
        collectRunningStages (running);
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float dryLeft = frame[0] + antiDenormal;
        const float dryRight = frame[1];

        widthNow += widthStep;
        distortionNow += distortionStep;
        outputGainNow += gainStep;
        crossfade += crossfadeStep;
        if (peakHold > 0)
        {
            // All dry while the new filters settle from their cleared start, unheard.
            if (--peakHold == 0)
                crossfadeStep = -fadeStep;
        }
        else if (crossfade >= 1.0f)
        {
            // The peak of a profile fade: the filters switch while only the dry signal sounds, and the fade
            // back waits until their start-up ringing is over.
            crossfade = 1.0f;
            designProfile (FilterMove::reset);
            crossfadeStep = 0.0f;
            peakHold = std::max<std::int32_t> (1, static_cast<std::int32_t> (peakHoldSeconds * sampleRate));
        }
        else if (crossfade <= 0.0f)
        {
            crossfade = 0.0f;
            crossfadeStep = 0.0f;
            if (depth != designedDepth)
                followDepth();
        }

        const bool quiet = std::fabs (dryLeft + dryRight) <= quietLevel;
        float left = dryLeft, right = dryRight;
        if (distortionNow > 0.0f || crackleLevel > 0.0f)
        {
            applyVinyl (left, right, quiet);
        }
        else if (! quiet)
        {
            crackleLevel = noiseLevel;
            holdCounter = 0;
            if (noiseAmplitude < 0.2f * noiseLevel)
                noiseAmplitude = 0.4f * noiseLevel;
        }

        if (lanes)
        {
            const stereo_lanes::Lanes y = running.process (stereo_lanes::Lanes { left, right, 0.0f, 0.0f });
            left = y[0];
            right = y[1];
        }
        else
        {
            applyProfileFilters (left, right);
        }
        // At a Flutter of 0 the stage runs on until its read points have glided back to the write point (a
        // flutter period), then steps aside: leaving it at once would jump the delay it was reading at.
        if (flutterReady && (flutterDepth > 0.0f || flutterRead != flutterWrite || flutterPrevious != flutterWrite))
            applyFlutter (left, right);

        const float wet = outputGainNow * (1.0f - crossfade);
        const float k = wet * left + crossfade * dryLeft;
        const float j = wet * right + crossfade * dryRight;
        const float side = (k - j) * widthNow;
        frame[0] = (k + j + side) * 0.5f;
        frame[1] = (k + j - side) * 0.5f;
    }
    if (lanes)
        running.storeBack();
}

void MorFX_Timbre::getParameterName (int index, char* text, std::size_t capacity) const
{
    copyText (text, capacity, index == -1 ? "Timbre" : (isValidIndex (index) ? parameterNames[index] : ""));
}

void MorFX_Timbre::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == 2)
    {
        copyText (text, capacity, timbreProfile (clampedTableIndex (v, timbreProfileSpread, numTimbreProfiles)).name);
    }
    else if (index == 8)
    {
        const float position = v * 3.8f;
        const bool inTable = position > -1.0f && position < 4.0f;
        copyText (text, capacity, inTable ? sizzleProfileNames[static_cast<int> (position)] : "--");
    }
    else if (isPercentParameter (index))
    {
        writeText (text, capacity, "%.0f %%", 100.0 * static_cast<double> (v));
    }
    else
    {
        copyText (text, capacity, "");
    }
}

float MorFX_Timbre::parseParameterText (int index, const char* text) const
{
    if (! isPercentParameter (index))
        return MorFX::parseParameterText (index, text);

    float x = 0.0f;
    if (! readTextNumber (text, x))
        return 0.0f;
    return unitValue (x / 100.0f);
}

int MorFX_Timbre::getNumSteps (int index) const
{
    return index == 2 ? numTimbreProfiles : (index == 8 ? 4 : 127);
}

bool MorFX_Timbre::isParameterUsed (int index) const
{
    return index >= 0 && index <= 7;
}

double MorFX_Timbre::tailSeconds (double, double floorDb) const noexcept
{
    // The crackle is heard until the decay has flushed its level at the floor, or its amplitude has followed it
    // down, whichever comes later.
    const double level = static_cast<double> (vinylNoiseLevel (unitValue (storedValue (5))));
    if (! (level > static_cast<double> (crackleFloor)))
        return timbreRingSeconds;
    const double decayRate = std::exp (static_cast<double> (logOfCrackleDecayRate));
    const double floor = std::pow (10.0, floorDb / 20.0);
    const double clicks = std::max (0.0, std::log (crackleAmplitudeShare * level / floor)
                                             / -std::log (1.0 - crackleFollowPerClick));
    return static_cast<double> (crackleHoldSeconds)
           + std::max (std::log (level / static_cast<double> (crackleFloor)) / decayRate, clicks * meanClickSeconds)
           + rumbleRingSeconds;
}
