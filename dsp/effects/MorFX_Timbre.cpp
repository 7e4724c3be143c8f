#include "dsp/effects/MorFX_Timbre.h"

#include "dsp/effects/CrackleClickRunTable.h"
#include "dsp/effects/Decibels.h"
#include "dsp/effects/EffectConstants.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"

#include "dsp/effects/TimbreProfiles.h"
#include "dsp/effects/TimbreStages.h"
#include "dsp/common/Random.h"
#include "dsp/common/RarePath.h"
#include "dsp/common/TextBuffer.h"

#include <bit>
#include <complex>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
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
// and the flutter's line ring out within this.
constexpr double timbreRingSeconds = 0.1;
// Once the crackle's level has gone, its amplitude (which the rumble follows) falls by a third at each click, and
// the clicks come at random: the interval after each is the fourth power of a uniform draw times
// e^logOfClickIntervalScale (0.83 s), a sixth of that on average, and a few long ones in a row are what make a
// crackle ring on. The time n clicks take, exceeded in one run in ten thousand, is `slowestClickRuns`
// (CrackleClickRunTable.h); past the table each click adds about as much as the last ones did.
constexpr double crackleAmplitudeShare = 0.4;
constexpr double crackleFollowPerClick = 0.33;
constexpr double clickRunSecondsPastTable = 0.22;
double slowestClickRunSeconds (double clicks) noexcept
{
    if (! (clicks > 0.0))
        return 0.0;
    constexpr int last = static_cast<int> (std::size (crackle_clicks::slowestClickRuns)) - 1;
    if (clicks >= last)
        return crackle_clicks::slowestClickRuns[last] + (clicks - last) * clickRunSecondsPastTable;
    const int below = static_cast<int> (clicks);
    const double above = clicks - below;
    return crackle_clicks::slowestClickRuns[below] * (1.0 - above) + crackle_clicks::slowestClickRuns[below + 1] * above;
}
// What leaves the vinyl stage, before the profile takes its share: of its clicks, for a crackle level of 1 (the
// largest click the level sets off, through the profile's largest passage over their band), and of its rumble, for
// an amplitude of 1 (the rumble and the clicks it sets off, each through the profile's passage in its band as noise
// passes it, the latter counting this much less). The rumble's share is how many clicks the amplitude takes to bring
// it below a floor: measured over every third profile at two depths, noise from 0.15 to 1 and floors from -60 to
// -110 dBFS (60 runs each), and at the factory presets' settings, full noise and a few others (3000 runs each), the
// tail covered every run with these; with a share a fifth lower it missed a rare one (Gramophone 2 at -70 dBFS).
constexpr double clickShare = 0.3;
constexpr double rumbleShare = 0.2;
constexpr double rumbleClickShare = 0.631;
// The rumble's band, and how finely the profile's passage is read over a band.
constexpr double lowestRumbleHz = 10.0, highestRumbleHz = 500.0;
constexpr int noisePassagePoints = 48;

// The Vinyl Noise law: the crackle's level, up to 1.1, along a square law that steepens tenfold past the middle.
constexpr float crackleLevelScale = 0.4f;
constexpr float steepCrackleSlope = 10.0f;
constexpr float crackleLevelAtMiddle = 0.25f;
float vinylNoiseLevel (float v) noexcept
{
    return crackleLevelScale * (v < 0.5f ? v * v : steepCrackleSlope * (v - 0.5f) * (v - 0.5f) + crackleLevelAtMiddle);
}

// The Vinyl Distortion law: the rectified parts' gain, up to 2.56, by the square of the setting.
constexpr float distortionAmountScale = 0.4f;
constexpr float distortionGainScale = 16.0f;
// The rectifier: |h| bent towards 4 h^2 by this share.
constexpr float rectifierCurve = 0.75f;
constexpr float rectifierSquareScale = 4.0f;
// The distortion filter's frequency coefficient, 2 pi x 70 Hz over the rate, at most 1.
constexpr float distortionCoefficientPerSecond = 439.823f;
// The rectified parts' DC blocker: a one-pole high-pass at 10 Hz. What it holds once the distortion has stopped
// dies away below this level, then counts as gone.
constexpr float blockerCornerHz = 10.0f;
constexpr float blockerGoneLevel = 1.0e-10f;

// The crackle: its amplitude restarts at `crackleAmplitudeStart` of the level when music resumes below
// `crackleRestartShare` of it, and at each click follows `crackleAmplitudeStart` of the level times the random
// draw by `crackleFollowShare` (float twins of the tail law's constants below).
constexpr float crackleRestartShare = 0.2f;
constexpr float crackleAmplitudeStart = 0.4f;
constexpr float crackleFollowShare = 0.33f;
// The crackle's random walk: it follows its target at this rate (per second), and an event moves it by up to
// `walkStepScale` x `walkScale`^2 of the level; events come 0.8 s to 1.8 s apart, a quarter of them without a
// marked frame, the others with one within 40 ms.
constexpr float walkCoefficientPerSecond = 32.0f;
constexpr float walkStepScale = 4.0f;
constexpr float walkScale = 0.2f;
constexpr float shortestEventSeconds = 0.8f;
constexpr float unmarkedEventChance = 0.75f;
constexpr float eventMarkSpanSeconds = 0.04f;
constexpr float eventMarkOffset = 0.02f;
// The rumble's low-pass coefficient times the rate.
constexpr float rumbleCoefficientPerSecond = 500.0f;
// Clicks: a draw below the threshold sets one off, scaled by the slope; the interval between click pairs is the
// draw^4 times e^-0.186 seconds.
constexpr float clickThreshold = 0.038f;
constexpr float clickSlope = 40.0f;
constexpr float logOfClickIntervalScale = -0.186f;
// The click resonators: tuned by 14 kHz over the rate, warped towards the Nyquist frequency, each click spread
// below that by up to this share, and damped.
constexpr float resonatorTuningHz = 14000.0f;
constexpr float resonatorWarpBase = 6.7f;
constexpr float resonatorWarpSlope = 8.0f;
constexpr float resonatorSpread = 0.66f;
constexpr float resonatorDamping = 0.7f;
// The warp falls to 0 where 14 kHz is 0.8375 of the rate and turns negative below, where the resonators would run
// away: at rates under 17.5 kHz the tuning holds the warp's value at 0.8 of the rate.
constexpr float highestResonatorShare = 0.8f;

// The click resonators' frequency coefficient at `rate`.
float clickResonatorTuning (float rate) noexcept
{
    const float share = resonatorTuningHz / rate;
    if (share > highestResonatorShare)
        return highestResonatorShare * (resonatorWarpBase - resonatorWarpSlope * highestResonatorShare);
    return share * (resonatorWarpBase - resonatorWarpSlope * resonatorTuningHz / rate);
}

// The flutter: a line of 10 ms, read 96 steps a second at offsets of up to 15 times the Flutter's depth, which
// reaches 74.4 us per frame of offset; every 16 steps the speed takes one of six factors at random.
constexpr float flutterLineSeconds = 0.01f;
constexpr float flutterStepsPerSecond = 96.0f;
constexpr float flutterDepthSeconds = 7.44e-5f;
constexpr int flutterStepsPerCycle = 16;
constexpr int flutterSpeedChoices = 6;
constexpr float flutterChoiceSpan = 5.99f;

constexpr int flutterOffsets[flutterStepsPerCycle / 2 + 1] = { 0, 1, 3, 6, 11, 12, 13, 14, 15 };
constexpr float flutterSpeedFactors[flutterSpeedChoices] = { 0.91f, 1.02f, 1.23f, 1.37f, 1.58f, 1.76f };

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
constexpr int numSizzleProfiles = 4;
constexpr float sizzleProfileSpread = 3.8f;

// The whole Depth range takes this long.
constexpr float depthTravelSeconds = 0.05f;
// The effect's tail rule keeps it running this long after its input went silent.
constexpr float tailRuleSeconds = 2.0f;

bool isPercentParameter (int index) noexcept
{
    return (index >= 3 && index <= 7) || index == 9;
}

// The linear block ramp: the per-frame step toward the target, a thousandth of the distance; the last 0.001 is
// covered over one block (a jump would click), after which the value takes the target itself.
constexpr float rampCloseDistance = 0.001f;
constexpr float rampSharePerFrame = 0.001f;
constexpr int longestRampBlock = 1000;
constexpr float rampReachedDistance = 1.0e-6f;
float rampStep (float& value, float target, int count) noexcept
{
    const float distance = target - value;
    if (std::fabs (distance) > rampCloseDistance)
        return count <= longestRampBlock ? distance * rampSharePerFrame : distance / static_cast<float> (count);
    if (std::fabs (distance) > rampReachedDistance)
        return distance / static_cast<float> (count);
    value = target;
    return 0.0f;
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
    filtersOnlyRest = false;
    distortion.state = {};
    for (int channel = 0; channel < 2; ++channel)
        distortion.rectifiedBefore[channel] = distortion.blocked[channel] = 0.0f;
    noise.resonatorLeft = {};
    noise.resonatorRight = {};
    noise.clickCountdown = 0;
    noise.rumble = {};
    if (! linesAlreadyClear)
    {
        std::fill (flutter.left.begin(), flutter.left.end(), 0.0f);
        std::fill (flutter.right.begin(), flutter.right.end(), 0.0f);
    }
}

void MorFX_Timbre::prepare()
{
    const float rate = sampleRate;
    designedProfile = -1;
    flutter.phase = 0.0f;

    const auto newLength = std::max (2, static_cast<int> (flutterLineSeconds * rate));
    if (newLength != flutter.length || flutter.left.empty())
    {
        flutter.length = newLength;
        flutter.left.assign (static_cast<std::size_t> (flutter.length), 0.0f);
        flutter.right.assign (static_cast<std::size_t> (flutter.length), 0.0f);
    }
    flutterWrite = flutterRead = flutterPrevious = flutter.step = 1;
    clearState();

    noise.rumbleCoefficient = rumbleCoefficientPerSecond / rate;
    tailLength = static_cast<std::int32_t> (tailRuleSeconds * rate);
}

void MorFX_Timbre::afterRate()
{
    filtersOnlyRest = false;
    const float rate = sampleRate;
    noiseAmplitude = 0.0f;
    crackleLevel = 0.0f;
    noise.eventFlag = 0.0f;
    noise.walk = 0.0f;
    noise.eventMark = -1;
    // The first event's countdown is drawn by the first block (see beginAndRender): a new rate is set off the
    // audio side, where the random source of the instance that plays is not the one in force.
    noise.countdownDue = true;
    flutter.baseSpeed = flutterStepsPerSecond / rate;
    flutter.speed = flutter.baseSpeed;
    noise.walkCoefficient = walkCoefficientPerSecond / rate;

    noise.clickIntervalScale = std::exp (logOfClickIntervalScale);
    noise.holdLength = static_cast<std::int32_t> (crackleHoldSeconds * rate);
    distortion.frequency = std::min (1.0f, distortionCoefficientPerSecond / rate);
    distortion.blockerPole = std::max (0.0f, 1.0f - twoPi * blockerCornerHz / rate);
    noise.resonatorBase = clickResonatorTuning (rate);
    noise.crackleDecay = std::exp (-std::exp (logOfCrackleDecayRate) / rate);
    holdCounter = noise.holdLength;
    distortion.lastInput = 0.0f;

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
    filtersOnlyRest = false;
    const float v = storedValue (index);
    switch (index)
    {
        case 2: profile = timbreProfileIndex (v); break;
        case 3: depth = v; break;
        case 4:
        {
            const float amount = distortionAmountScale * v;
            distortionTarget = amount * amount * distortionGainScale;
            distortion.damping = 1.0f;
            break;
        }
        case 5: noiseLevel = vinylNoiseLevel (v); break;
        case 6: flutterDepth = sampleRate * flutterDepthSeconds * v * v; break;
        case 7: widthTarget = 1.0f - v; break;
        default: break;
    }
}

void MorFX_Timbre::followDepth() noexcept
{
    if (--depthCountdown > 0)
        return;
    depthCountdown = depthRedesignFrames;
    const float most = static_cast<float> (depthRedesignFrames) / (depthTravelSeconds * sampleRate);
    const float next = depth > designedDepth + most ? designedDepth + most
                                                    : (depth < designedDepth - most ? designedDepth - most : depth);
    designProfile (FilterMove::glide, next);
}

MorFX_Timbre::StereoBiquad MorFX_Timbre::*const MorFX_Timbre::profileChain[profileStages] = {
    &MorFX_Timbre::highPass1, &MorFX_Timbre::highPass2, &MorFX_Timbre::band1,    &MorFX_Timbre::band2,
    &MorFX_Timbre::band3,     &MorFX_Timbre::band4,     &MorFX_Timbre::lowPass1, &MorFX_Timbre::lowPass2,
};

MorFX_Timbre::StereoBiquad MorFX_Timbre::*const MorFX_Timbre::stageFilters[timbreStageCount] = {
    &MorFX_Timbre::highPass1, &MorFX_Timbre::highPass2,     &MorFX_Timbre::lowPass1,
    &MorFX_Timbre::lowPass2,  &MorFX_Timbre::colourLowPass, &MorFX_Timbre::band1,
    &MorFX_Timbre::band2,     &MorFX_Timbre::band3,         &MorFX_Timbre::band4,
};

void MorFX_Timbre::designProfile (FilterMove move, float designDepth) noexcept
{
    filtersOnlyRest = false;
    const auto& p = timbreProfile (profile);
    const float shaped = 1.0f - (1.0f - designDepth) * (1.0f - designDepth);

    highPass1On = isHighPassOn (p.highPass1);
    highPass2On = isHighPassOn (p.highPass2);
    lowPass1On = isLowPassOn (p.lowPass1);
    lowPass2On = isLowPassOn (p.lowPass2);
    band1On = isBandOn (p.band1);
    band2On = isBandOn (p.band2);
    band3On = isBandOn (p.band3);
    band4On = isBandOn (p.band4);
    const bool on[] = { highPass1On, highPass2On, band1On, band2On, band3On, band4On, lowPass1On, lowPass2On };
    stagesOn = 0;
    for (std::size_t k = 0; k < std::size (on); ++k)
        stagesOn |= static_cast<std::uint8_t> (on[k] ? 1u << k : 0u);

    designTimbreStages (p, shaped, sampleRate,
                        [this, move] (TimbreStage stage, const GlidingBiquad::Coefficients& c)
                        { (this->*stageFilters[static_cast<int> (stage)]).set (c, move); });

    designedProfile = profile;
    designedDepth = designDepth;
    outputGainTarget = gainOfDecibels (shaped * p.outputGainDb);
    if (move != FilterMove::glide)
        outputGainNow = outputGainTarget;
}

float MorFX_Timbre::distort (float x, int channel) noexcept
{
    auto& [band, low] = distortion.state;
    const float f = distortion.frequency;

    const float e = (x + distortion.lastInput) * 0.5f;
    distortion.lastInput = x;
    const float h1 = e - distortion.damping * band - low;
    band += f * h1;
    const float h2 = x - distortion.damping * band - (band * f + low);
    low = band * f + low;
    band += f * h2;
    low += f * band;

    const auto shape = [] (float h)
    {
        const float a = std::fabs (h);
        return a + rectifierCurve * (rectifierSquareScale * a * a - a);
    };
    // The rectified parts are never negative: their mean, which grows with the music's power (a full setting
    // puts half of full scale of DC on a loud chord), is taken out before they join the signal.
    const float rectified = (shape (h1) + shape (h2)) * distortionNow;
    float& blocked = distortion.blocked[channel];
    blocked = rectified - distortion.rectifiedBefore[channel] + distortion.blockerPole * blocked;
    if (std::fabs (blocked) < blockerGoneLevel)
        blocked = 0.0f; // what a stopped distortion left dies away to nothing, not into subnormal values
    distortion.rectifiedBefore[channel] = rectified;
    return (blocked + e + x) * 0.5f;
}

void MorFX_Timbre::ringOutDistortionBlocker (float& left, float& right) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        float& blocked = distortion.blocked[channel];
        blocked = std::fabs (blocked) < blockerGoneLevel ? 0.0f : blocked * distortion.blockerPole;
        distortion.rectifiedBefore[channel] = 0.0f;
    }
    left += distortion.blocked[0] * 0.5f;
    right += distortion.blocked[1] * 0.5f;
}

void MorFX_Timbre::applyVinyl (float& left, float& right, bool quiet) noexcept
{
    // Crackle envelope: held for a while after the music stops, then decaying.
    if (quiet)
    {
        if (holdCounter < noise.holdLength)
            ++holdCounter;
        else if ((crackleLevel *= noise.crackleDecay) < crackleFloor)
            crackleLevel = 0.0f;
    }
    else
    {
        crackleLevel = noiseLevel;
        holdCounter = 0;
        if (noiseAmplitude < crackleRestartShare * noiseLevel)
            noiseAmplitude = crackleAmplitudeStart * noiseLevel;
    }

    float dL = distort (left, 0);
    float dR = distort (right, 1);

    float r = randomUnipolar();

    // Crackle noise.walk with its events.
    --noise.eventCountdown;
    if (noise.eventCountdown < 0 || noise.eventCountdown == noise.eventMark)
    {
        noise.walk += (r - 0.5f) * walkStepScale * walkScale * walkScale * crackleLevel;
        if (noise.eventCountdown < 0)
            noise.eventCountdown = static_cast<std::int32_t> ((r + shortestEventSeconds) * sampleRate);
        r = randomUnipolar();
        noise.eventMark = r > unmarkedEventChance
                              ? -1
                              : static_cast<std::int32_t> (eventMarkSpanSeconds * sampleRate * r + eventMarkOffset);
        noise.eventFlag = noise.eventMark % 2 != 0 ? 1.0f : 0.0f;
    }
    noise.walk += noise.walkCoefficient * (antiDenormal - noise.walk);

    // Rumble.
    noise.rumble.band += noise.rumbleCoefficient
                         * ((noise.eventFlag * noise.walk + r - 0.5f) * noiseAmplitude + antiDenormal
                            - noise.rumble.band - noise.rumble.low);
    noise.rumble.low += noise.rumbleCoefficient * noise.rumble.band;
    dL += noise.rumble.low;
    dR += noise.rumble.low;

    // Click pair.
    float pL = antiDenormal, pR = antiDenormal;
    if (r < clickThreshold)
    {
        const float k = (r - clickThreshold) * clickSlope;
        pL = noise.rumble.low * k + noise.rumble.band * k;
        pR = pL - 2.0f * noise.rumble.band * k;
    }

    --noise.clickCountdown;
    if (noise.clickCountdown < 0)
    {
        noise.resonatorCoefficient = ((r - 1.0f) * resonatorSpread + 1.0f) * noise.resonatorBase;
        noiseAmplitude += (crackleAmplitudeStart * crackleLevel * r - noiseAmplitude) * crackleFollowShare;
        const float r2 = r * r;
        noise.clickCountdown = static_cast<std::int32_t> (r2 * r2 * noise.clickIntervalScale * sampleRate);
        const float u = r2 * crackleLevel;
        const float r1 = randomUnipolar();
        const float r3 = randomUnipolar();
        pL = r1 * r1 * u;
        pR = r3 * r3 * u;
    }

    // Click resonators.
    const float n = (1.0f - noise.eventFlag) * noise.walk;
    const float f = noise.resonatorCoefficient;
    noise.resonatorLeft.band += f * (pL + n - resonatorDamping * noise.resonatorLeft.band - noise.resonatorLeft.low);
    noise.resonatorLeft.low += f * noise.resonatorLeft.band;
    noise.resonatorRight.band += f * (pR + n - resonatorDamping * noise.resonatorRight.band - noise.resonatorRight.low);
    noise.resonatorRight.low += f * noise.resonatorRight.band;

    left += colourLowPass.left.process (noise.resonatorLeft.low + dL - left);
    right += colourLowPass.right.process (noise.resonatorRight.low + dR - right);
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
    flutter.phase += flutter.speed;
    if (flutter.phase > 1.0f)
    {
        flutter.phase -= 1.0f;
        if (++flutter.step >= flutterStepsPerCycle)
        {
            flutter.step = 0;
            const auto choice = static_cast<int> (randomUnipolar() * flutterChoiceSpan);
            flutter.speed = flutterSpeedFactors[std::clamp (choice, 0, flutterSpeedChoices - 1)] * flutter.baseSpeed;
        }
        flutterPrevious = flutterRead;
        const int offset =
            flutterOffsets[flutter.step <= flutterStepsPerCycle / 2 ? flutter.step : flutterStepsPerCycle - flutter.step];
        flutterRead = wrapIndex (flutterWrite + static_cast<int> (static_cast<float> (offset) * flutterDepth),
                                 flutter.length);
    }
    const float b = flutter.phase > 1.0f ? 1.0f : (3.0f - 2.0f * flutter.phase) * flutter.phase * flutter.phase;

    flutter.left[static_cast<std::size_t> (flutterWrite)] = left;
    flutter.right[static_cast<std::size_t> (flutterWrite)] = right;
    flutterWrite = wrapIndex (flutterWrite - 1, flutter.length);

    const auto read = static_cast<std::size_t> (flutterRead);
    const auto previous = static_cast<std::size_t> (flutterPrevious);
    left = b * flutter.left[read] + (1.0f - b) * flutter.left[previous];
    right = b * flutter.right[read] + (1.0f - b) * flutter.right[previous];
    flutterRead = wrapIndex (flutterRead - 1, flutter.length);
    flutterPrevious = wrapIndex (flutterPrevious - 1, flutter.length);
}

void MorFX_Timbre::tailEnded (int)
{
    // Past the tail: the ramps and a profile fade take their targets, so that the next sound starts settled.
    filtersOnlyRest = false;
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
}

void MorFX_Timbre::render (float* frames, int count, double, bool* silent)
{
    if (filtersOnlyRest && ! blockSettles)
    {
        // As the last block: every check below would come out the same.
        boundInput (frames, count);
        renderFiltersOnly (frames, count);
    }
    else
    {
        rare_path::taken();
        beginAndRender (frames, count);
    }

    if (inputSilent)
    {
        rare_path::taken();
        inaudibleTail.endAfter (frames, count, flutter.length + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
    }
}

void MorFX_Timbre::beginAndRender (float* frames, int count) noexcept
{
    if (noise.countdownDue)
    {
        noise.countdownDue = false;
        noise.eventCountdown = static_cast<std::int32_t> (randomUnipolar() * sampleRate);
    }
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
        // The ramps stand on their targets and nothing moves the profile: until a setting, a design or the
        // tail's end changes something, the next block finds the same.
        filtersOnlyRest = true;
    }
    else
    {
        renderFrames (frames, count, widthStep, distortionStep, gainStep);
    }
}

bool MorFX_Timbre::onlyFiltersAct() const noexcept
{
    // No fade, no depth on its way, no vinyl, no flutter (nor its read points on their way back).
    if (profileMoves())
        return false;
    if (distortionNow > 0.0f || crackleLevel > 0.0f || noiseLevel > 0.0f || distortion.blockerRingsOut())
        return false;
    return ! (flutterDepth > 0.0f || flutterRead != flutterWrite || flutterPrevious != flutterWrite);
}

bool MorFX_Timbre::profileMoves() const noexcept
{
    if (crossfade != 0.0f || crossfadeStep != 0.0f || peakHold != 0 || profile != designedProfile
        || depth != designedDepth)
        return true;
    for (unsigned on = stagesOn; on != 0; on &= on - 1)
    {
        const StereoBiquad& stage = this->*profileChain[std::countr_zero (on)];
        if (stage.left.isGliding() || stage.right.isGliding())
            return true;
    }
    return false;
}

void MorFX_Timbre::collectRunningStages (RunningStages& running) noexcept
{
    // In the order applyProfileFilters runs them.
    running.count = 0;
    for (unsigned on = stagesOn; on != 0; on &= on - 1)
        running.add (this->*profileChain[std::countr_zero (on)]);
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
        if (noiseAmplitude < crackleRestartShare * noiseLevel)
            noiseAmplitude = crackleAmplitudeStart * noiseLevel;
    }
}

void MorFX_Timbre::renderFrames (float* frames, int count, float widthStep, float distortionStep, float gainStep) noexcept
{
    const bool flutterReady = flutter.length > 0 && ! flutter.left.empty();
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
        else
        {
            if (! quiet)
            {
                crackleLevel = noiseLevel;
                holdCounter = 0;
                if (noiseAmplitude < crackleRestartShare * noiseLevel)
                    noiseAmplitude = crackleAmplitudeStart * noiseLevel;
            }
            if (distortion.blockerRingsOut())
                ringOutDistortionBlocker (left, right);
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
    copyText (text, capacity, index == effectNameIndex ? "Timbre" : (isValidIndex (index) ? parameterNames[index] : ""));
}

void MorFX_Timbre::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index == 2)
    {
        copyText (text, capacity, timbreProfile (clampedTableIndex (v, timbreProfileSpread, numTimbreProfiles)).name);
    }
    else if (index == 8)
    {
        const float position = v * sizzleProfileSpread;
        const bool inTable = position > -1.0f && position < static_cast<float> (numSizzleProfiles);
        copyText (text, capacity, inTable ? sizzleProfileNames[static_cast<int> (position)] : "--");
    }
    else if (isPercentParameter (index))
    {
        writeText (text, capacity, "%.0f %%", static_cast<double> (percentPerUnit) * static_cast<double> (v));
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
    return unitValue (x / percentPerUnit);
}

int MorFX_Timbre::getNumSteps (int index) const
{
    return index == 2 ? numTimbreProfiles : (index == 8 ? numSizzleProfiles : 127);
}

bool MorFX_Timbre::isParameterUsed (int index) const
{
    return index >= 0 && index <= 7;
}

MorFX_Timbre::NoisePassage MorFX_Timbre::noisePassage() const noexcept
{
    const int profileIndex = timbreProfileIndex (unitValue (storedValue (2)));
    const float d = unitValue (storedValue (3));
    // The passage depends on the profile, the Depth and the rate alone, and a tail is read at many floors in a row
    // (the instrument's chain asks for a few hundred): each thread keeps the last one it worked out.
    struct Remembered
    {
        int profile = -1;
        float depth = -1.0f, rate = 0.0f;
        NoisePassage passage {};
    };
    static thread_local Remembered remembered;
    if (remembered.profile == profileIndex && remembered.depth == d && remembered.rate == sampleRate)
        return remembered.passage;

    const double rate = sampleRate;
    const auto& p = timbreProfile (profileIndex);
    const float shaped = 1.0f - (1.0f - d) * (1.0f - d);
    GlidingBiquad::Coefficients stages[timbreStageCount];
    int count = 0;
    designTimbreStages (p, shaped, sampleRate,
                        [&] (TimbreStage, const GlidingBiquad::Coefficients& c) { stages[count++] = c; });
    const double outputGain = gainOfDecibels (static_cast<double> (shaped * p.outputGainDb));
    const auto passage = [&] (double hz)
    {
        const std::complex<double> z = std::polar (1.0, -2.0 * M_PI * hz / rate);
        double gain = outputGain;
        for (int k = 0; k < count; ++k)
        {
            const auto& c = stages[k];
            const auto b0 = static_cast<double> (c.b0), b1 = static_cast<double> (c.b1), b2 = static_cast<double> (c.b2);
            const auto a1 = static_cast<double> (c.a1), a2 = static_cast<double> (c.a2);
            gain *= std::abs ((b0 + z * (b1 + z * b2)) / (1.0 + z * (a1 + z * a2)));
        }
        return gain;
    };
    // The largest passage over a band, at noisePassagePoints frequencies spaced evenly in pitch.
    const auto largest = [&] (double low, double high, auto&& weight)
    {
        double most = 0.0;
        for (int i = 0; i < noisePassagePoints; ++i)
        {
            const double hz = low * std::pow (high / low, i / (noisePassagePoints - 1.0));
            most = std::max (most, passage (hz) * weight (hz));
        }
        return most;
    };
    // The rumble: noise through a two-pole low-pass (quality 1) at its corner.
    const double rumbleCorner = static_cast<double> (rumbleCoefficientPerSecond) / (2.0 * M_PI);
    const auto rumbleShape = [rumbleCorner] (double hz)
    {
        const double x = hz / rumbleCorner;
        return 1.0 / std::sqrt ((1.0 - x * x) * (1.0 - x * x) + x * x);
    };
    // The clicks: the resonators' band, from the lowest a click is spread to up to their tuning.
    const double tuning = std::min (2.0, static_cast<double> (clickResonatorTuning (sampleRate)));
    const auto hzOfCoefficient = [rate] (double f) { return rate / M_PI * std::asin (std::clamp (0.5 * f, 0.0, 1.0)); };
    const double highestClick = std::min (hzOfCoefficient (tuning), highestStageShare * rate);
    const double lowestClick = std::min (hzOfCoefficient ((1.0 - resonatorSpread) * tuning), highestClick);
    // The passage of a noise over a band, in the shape `weight` gives it: over frequency, not pitch.
    const auto rms = [&] (double low, double high, auto&& weight)
    {
        double sum = 0.0, total = 0.0;
        for (int i = 0; i < noisePassagePoints; ++i)
        {
            const double hz = low * std::pow (high / low, i / (noisePassagePoints - 1.0));
            const double w = weight (hz) * weight (hz) * hz;
            sum += passage (hz) * passage (hz) * w;
            total += w;
        }
        return total > 0.0 ? std::sqrt (sum / total) : 0.0;
    };
    remembered = { profileIndex,
                   d,
                   sampleRate,
                   { largest (lowestRumbleHz, highestRumbleHz, rumbleShape),
                     largest (lowestClick, highestClick, [] (double) { return 1.0; }),
                     rms (lowestRumbleHz, highestRumbleHz, rumbleShape),
                     rms (lowestClick, highestClick, [] (double) { return 1.0; }) } };
    return remembered.passage;
}

double MorFX_Timbre::tailSeconds (double, double floorDb) const noexcept
{
    // What follows the input: the profile's filters, the distortion's and the flutter's line ring out. The crackle
    // and the rumble have a level of their own (see ownSoundTail).
    if (! (floorDb < 0.0))
        return 0.0;
    const float v = unitValue (storedValue (4));
    if (! (v > 0.0f))
        return timbreRingSeconds;
    // With the distortion on, its DC blocker gives back the mean it took out of the rectified parts once the music
    // stops, as an offset of the other sign that dies away at the blocker's corner: at most the two rectified
    // parts of a full-scale input at the setting's gain, halved as the stage halves its sum.
    const float amount = distortionAmountScale * v;
    const double gain = static_cast<double> (amount * amount * distortionGainScale);
    const double fullScaleRectified = 1.0 + static_cast<double> (rectifierCurve) * (rectifierSquareScale - 1.0);
    const double offset = fullScaleRectified * gain;
    const double blockerSeconds = std::log (offset / gainOfDecibels (floorDb)) / (2.0 * M_PI * blockerCornerHz);
    return std::max (timbreRingSeconds, blockerSeconds);
}

OwnSoundTail MorFX_Timbre::ownSoundTail (double floorDb) const noexcept
{
    // The crackle is held at its level while any frame of the input is loud (|left + right| above quietLevel,
    // which both channels below half of it always keep under), and decays from the last one on.
    const double gateDb = 20.0 * std::log10 (0.5 * static_cast<double> (quietLevel));
    const double level = static_cast<double> (vinylNoiseLevel (unitValue (storedValue (5))));
    if (! (level > static_cast<double> (crackleFloor)) || ! (floorDb < 0.0))
        return { gateDb, 0.0 };
    const double floor = gainOfDecibels (floorDb);
    const auto passage = noisePassage();
    // What comes out of the clicks, that follow the crackle's level, and of the rumble, that follows the amplitude.
    const double clicks = clickShare * passage.clicks * level;
    const double rumble = rumbleShare * std::hypot (passage.rumbleNoise, rumbleClickShare * passage.clicksNoise)
                          * crackleAmplitudeShare * level;
    // Below the floor all the while the crackle holds.
    if (clicks <= floor && rumble <= floor)
        return { gateDb, 0.0 };
    const double decayRate = std::exp (static_cast<double> (logOfCrackleDecayRate));
    const double levelSeconds = std::max (0.0, std::log (clicks / floor) / decayRate);
    const double followed = std::max (0.0, std::log (rumble / floor) / -std::log (1.0 - crackleFollowPerClick));
    const double heardSeconds = std::max (levelSeconds, slowestClickRunSeconds (followed));
    // Without the Vinyl Distortion the vinyl stage runs only while the crackle has a level: once the decay has
    // flushed it, the rumble and the clicks stop with the stage, whatever the amplitude had still to follow,
    // and only the filters ring on.
    if (! (unitValue (storedValue (4)) > 0.0f))
    {
        const double flushSeconds = std::log (level / static_cast<double> (crackleFloor)) / decayRate;
        return { gateDb,
                 static_cast<double> (crackleHoldSeconds) + std::min (flushSeconds, heardSeconds) + timbreRingSeconds };
    }
    // The stage runs on for the distortion: the crackle is heard until its level has decayed below the floor and its
    // amplitude has followed it down.
    return { gateDb, static_cast<double> (crackleHoldSeconds) + heardSeconds + timbreRingSeconds };
}
