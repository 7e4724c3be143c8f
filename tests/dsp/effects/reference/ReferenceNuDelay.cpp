/*
 * Renders a stereo echo from one interleaved circular line, where left samples sit at even indices
 * and right samples at odd ones. Setting changes turn into targets, coefficients and tap
 * distances; each rendered block then glides towards them and cross-fades from the current taps to
 * the pending ones. Within a frame the taps are read first, then low-passed, peaked and limited,
 * and the result is written back with the input as feedback. Width, low cut and side gains shape
 * the output after that write, so they never recirculate. The rate has to be set before rendering,
 * because that is what sizes the line.
 */
#include "tests/dsp/effects/reference/ReferenceNuDelay.h"

#include "dsp/effects/delays/NuDelayDivisions.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace
{
constexpr float logOf160 = 5.0751738f;
constexpr float logOf50 = 3.9120231f;
// Longest base time handed to the integer tap arithmetic, in frames; far beyond any line.
constexpr float longestTime = 1.0e8f;

// Indexed directly by parameter number, so the order here has to follow the parameter constants.
const char* const parameterNames[] = { "Gain",     "Sync",         "Time",           "Ratio",     "Width",
                                       "Feedback", "Fddk LP Freq", "Fdbk Reso Freq", "Fdbk Reso", "Lowcut Freq" };

// Exponential sweep from 100 Hz at 0 to 16000 Hz at 1; the middle, 0.5, gives 100 * sqrt(160),
// about 1265 Hz.
float filterFrequency (float v) noexcept
{
    return 100.0f * std::exp (v * logOf160);
}

// The factor 19.9 makes a value of 1 truncate to 19 rather than 20; the clamp keeps the index
// inside the table even if the table is shorter.
int divisionIndex (float v) noexcept
{
    return std::clamp (static_cast<int> (unitValue (v) * 19.9f), 0, nuDelayDivisionCount - 1);
}
} // namespace

ReferenceNuDelay::ReferenceNuDelay()
    : MorFX ({ { kindDepth, kindSync, kindRate, kindDepth, kindDepth, kindFeedback },
               { 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f } })
{
    applyStoredParameters();
}

void ReferenceNuDelay::prepare() {}

// Resets the sound for a new sample rate. The line gets its new length before the parameters are
// applied, since computeDelayTimes fits its distances to that length.
void ReferenceNuDelay::afterRate()
{
    const float rate = sampleRate;

    lowPassL = lowPassR = lowCutL = lowCutR = 0.0f;
    // One crossfade takes 1/32 s: at 48000 Hz the step is 1/1500, so 1500 frames.
    crossfadeStep = 32.0f / rate;
    writeIndex = 0;
    tailLength = static_cast<std::int32_t> (5.0f * rate);
    // The line holds 4 s, the longest free-running time; lineLength counts floats, two per frame,
    // so 48000 Hz gives 192000 frames and 384000 floats.
    lineFrames = static_cast<int> (4.0f * rate);
    if (lineLength != 2 * lineFrames)
    {
        lineLength = 2 * lineFrames;
        line.assign (static_cast<std::size_t> (lineLength), 0.0f);
    }
    else
        std::fill (line.begin(), line.end(), 0.0f);

    // The first computation above may have used the previous line and tempo: keep its taps inside this line.
    pendingLeft = fitLeft (leftDelay);
    pendingRight = fitRight (rightDelay);
    // The counters are levelled before the loop below, whose sync, time and ratio cases raise
    // changeCount again. The first block therefore sees a change and fades to the newly computed
    // distances.
    changeCount = acknowledgedCount = 0;
    // The gain on line writes restarts from zero, so the first sound after a rate change enters
    // the echo gradually.
    settle (fadeIn, 0.0f);
    for (int i = gainParameter; i <= lowCutParameter; ++i)
        applyParameter (i);

    currentLeft = pendingLeft;
    currentRight = pendingRight;
    settle (widthNow, widthTarget);
    settle (feedbackNow, feedbackTarget);
    crossfade = 0.0f;
    limiterLevel = 0.0f;
    // One-pole coefficients for time constants of 0.5 ms (attack) and 100 ms (release).
    limiterAttack = 1.0f - std::exp (-1.0f / (0.0005f * rate));
    limiterRelease = 1.0f - std::exp (-1.0f / (0.1f * rate));
    designPeakFilters (true);
    for (auto* glide : { &wetNow, &sideLeftNow, &sideRightNow, &lowPassNow, &lowCutNow, &ratioRoutingNow })
        glide->setRate (rate);
}

// Hands the current settings to the per-sample glides at the start of a block. Side gains are
// neutral while the ratio is off, and the last target, 0 or 1, selects the feedback routing in
// render.
void ReferenceNuDelay::beginGlides() noexcept
{
    const float targets[] = {
        gain * gain,       ratioActive ? sideGainLeft : 1.0f, ratioActive ? sideGainRight : 1.0f, lowPassCoefficient,
        lowCutCoefficient, ratioActive ? 1.0f : 0.0f
    };
    // Same order as the targets above; the loop pairs the two arrays by position.
    ParameterGlide* glides[] = { &wetNow, &sideLeftNow, &sideRightNow, &lowPassNow, &lowCutNow, &ratioRoutingNow };
    for (std::size_t i = 0; i < std::size (glides); ++i)
    {
        if (blockSettles)
            glides[i]->jumpTo (targets[i]);
        else
            glides[i]->moveTo (targets[i]);
    }
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it.
        settle (widthNow, widthTarget);
        settle (feedbackNow, feedbackTarget);
        designPeakFilters (true);
    }
}

// With sync off the distances come out unchanged, but changeCount still rises, so a crossfade
// between equal taps runs.
void ReferenceNuDelay::applyTempo()
{
    applyParameter (timeParameter);
}

// Turns one stored value into the figures that render uses. Flags such as syncOn and ratioActive
// are set before computeDelayTimes, which reads them.
void ReferenceNuDelay::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);

    switch (index)
    {
        case gainParameter: gain = v; break;
        case syncParameter:
            syncOn = v >= 0.5f;
            computeDelayTimes();
            break;
        case timeParameter: computeDelayTimes(); break;
        case ratioParameter:
            // Values within 0.01 of the centre count as no ratio, and both sides then share one
            // distance.
            ratioActive = std::abs (v - 0.5f) > 0.01f;
            computeDelayTimes();
            break;
        case widthParameter:
            // The share of the left-right difference that render removes from each side: Width 0
            // gives 0.5, which makes both sides equal their mean, and Width 1 gives 0, full
            // stereo.
            widthTarget = 0.5f - 0.5f * v * v;
            computeSideGains();
            break;
        case feedbackParameter:
            feedbackTarget = v;
            // The side gains depend on feedbackTarget, so they have to follow it.
            computeSideGains();
            break;
        case lowPassParameter: lowPassCoefficient = onePoleCoefficient (filterFrequency (v), sampleRate); break;
        case resoFrequencyParameter:
            resoFrequency = filterFrequency (v);
            designPeakFilters (false);
            break;
        case resoParameter:
            // Peak gain runs from 1, no emphasis, to 4; 0.5 gives 1.75.
            resoGain = 1.0f + 3.0f * v * v;
            designPeakFilters (false);
            break;
        case lowCutParameter:
            lowCutCoefficient = onePoleCoefficient (20.0f * std::exp (v * logOf50), sampleRate);
            break;
        default: break;
    }
}

// Gives both channels the same peak. Snapping is used when the sound is reset or settled; a change
// while playing passes false.
void ReferenceNuDelay::designPeakFilters (bool snap)
{
    // The peak stays below the band edge, where the design would turn unstable at low rates.
    const float frequency = std::min (resoFrequency, 0.45f * sampleRate);
    designBiquad (peakLeft, frequency, resoGain, 0.8f, 1.0f, sampleRate, snap, GlidingBiquad::peaking);
    designBiquad (peakRight, frequency, resoGain, 0.8f, 1.0f, sampleRate, snap, GlidingBiquad::peaking);
}

// Derives both tap distances, in floats of the interleaved line. They only become audible when
// render latches them at the start of a crossfade, which the raised changeCount requests.
void ReferenceNuDelay::computeDelayTimes()
{
    const float time = unitValue (storedValue (timeParameter));
    float frames = 0.0f;
    if (syncOn)
    {
        // The cap keeps the doubled integer distance within int range, at most 2e8, whatever the
        // tempo.
        frames = static_cast<float> (std::min (nuDelayDivisions[divisionIndex (time)].beats * samplesPerBeat(),
                                               static_cast<double> (longestTime)));
        // A synced time too long for the line is halved until it fits, so it stays related to the
        // beat: 240000 frames at 48000 Hz become 120000, against a line of 192000.
        while (lineLength > 0 && 2 * static_cast<int> (frames) > lineLength)
            frames *= 0.5f;
    }
    else
        frames = (3999.0f * time * time + 1.0f) * 0.001f * sampleRate;

    // Stretches the travel on either side of a small dead zone to the full ranges 0 to 0.5 and 0.5
    // to 1. A ratio of 0.25 gives r = 0.2525: the left tap takes 0.7525 of the time and the right
    // tap all of it.
    const float ratio = unitValue (storedValue (ratioParameter));
    float r = 0.5f;
    if (ratio < 0.495f)
        r = ratio * 1.010101f;
    else if (ratio >= 0.505f)
        r = 1.0f - (1.0f - ratio) * 1.010101f;

    leftDelay = fitLeft (2 * static_cast<int> (r > 0.5f ? frames : (r + 0.5f) * frames));
    // Subtracting 1 makes the distance odd, so counting back from a frame's left slot lands on a
    // right slot.
    rightDelay = ratioActive ? fitRight (2 * static_cast<int> (r < 0.5f ? frames : (1.5f - r) * frames) - 1) : leftDelay;
    ++changeCount;
    computeSideGains();
}

// Lowers the side with the longer delay, more so with greater width and less feedback. With left
// at 0.7525 of right, Width 1 and Feedback 0.5, the right gain is 1 - 0.329 * 0.5 * 0.5, about
// 0.92.
void ReferenceNuDelay::computeSideGains()
{
    sideGainLeft = sideGainRight = 1.0f;
    if (! ratioActive || rightDelay <= 0 || leftDelay <= 0)
        return;
    const float rho = static_cast<float> (leftDelay) / static_cast<float> (rightDelay);
    const float c = 0.5f * unitValue (storedValue (widthParameter));
    const float h = 1.0f - feedbackTarget;
    if (rho >= 1.0f)
        sideGainLeft = 1.0f - (rho - 1.0f) * c * h;
    else
        sideGainRight = 1.0f - (1.0f / rho - 1.0f) * c * h;
}

// Without a line (length 0) the distance passes through unfitted. The full length is allowed: it
// wraps to the slot about to be overwritten, which holds the oldest sample.
int ReferenceNuDelay::fitLeft (int distance) const noexcept
{
    return lineLength > 0 ? std::clamp (distance, 0, lineLength) : distance;
}

int ReferenceNuDelay::fitRight (int distance) const noexcept
{
    // Odd distances (the ratio's right column) stay odd.
    return lineLength > 0 ? std::clamp (distance, -1, lineLength - (distance & 1)) : distance;
}

// A distance d reaches the frame d / 2 frames back; an odd distance lands on the right column itself, an even
// one is moved over to it.
float ReferenceNuDelay::readLeft (int w, int distance) const noexcept
{
    // A single wrap is enough because fitted distances never exceed the line length.
    int at = w - distance;
    if (at < 0)
        at += lineLength;
    return line[static_cast<std::size_t> (at)];
}

float ReferenceNuDelay::readRight (int w, int distance) const noexcept
{
    int at = w - distance + ((distance & 1) == 0 ? 1 : 0);
    if (at < 0)
        at += lineLength;
    else if (at >= lineLength)
        at -= lineLength;
    return line[static_cast<std::size_t> (at)];
}

void ReferenceNuDelay::afterChanges()
{
    if (clearPending)
    {
        std::fill (line.begin(), line.end(), 0.0f);
        clearPending = false;
    }
}

// Processes the interleaved buffer in place, so each frame's input is copied before its output is
// written.
void ReferenceNuDelay::render (float* frames, int count, double, bool* silent)
{
    beginGlides();
    toward (widthNow, widthTarget, count);
    toward (feedbackNow, feedbackTarget, count);
    toward (fadeIn, 1.0f, count);
    // As a send effect only the echoes are returned; otherwise the input is added at full level.
    const float dry = tag == sendEffectTag ? 0.0f : 1.0f;

    const bool fading = changeCount != acknowledgedCount || crossfade != 0.0f;
    float step = 0.0f;
    if (fading)
    {
        step = crossfadeStep;
        // Shortens the step so that the fade ends with the block instead of passing 1. At 48000 Hz
        // with 512-frame blocks, two blocks reach 0.683 and the third covers the remaining 0.317.
        if (step * static_cast<float> (count) + crossfade > 1.0f)
            step = (1.0f - crossfade) / static_cast<float> (count);
        if (crossfade == 0.0f)
        {
            // New distances are latched only while no fade runs. A change arriving during a fade
            // leaves the counters unequal, so another fade starts once this one is done.
            pendingLeft = leftDelay;
            pendingRight = rightDelay;
            acknowledgedCount = changeCount;
        }
    }
    // With the ratio on, both channels are fed back from the longer tap.
    const bool currentTakesLeft = currentRight < currentLeft;
    // Has to come after the latch above, so that it compares the distances this fade is heading
    // for.
    const bool pendingTakesLeft = pendingRight < pendingLeft;

    int w = writeIndex;
    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 2 * n;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);

        float readL = readLeft (w, currentLeft);
        float readR = readRight (w, currentRight);
        if (fading)
        {
            crossfade += step;
            readL += (readLeft (w, pendingLeft) - readL) * crossfade;
            readR += (readRight (w, pendingRight) - readR) * crossfade;
        }

        const float lowPass = lowPassNow.next();
        lowPassL += lowPass * (readL - lowPassL);
        lowPassR += lowPass * (readR - lowPassR);
        float yL = peakLeft.process (lowPassL);
        float yR = peakRight.process (lowPassR);

        // One level drives both channels, so limiting keeps their balance. It sits inside the
        // feedback loop and holds back build-up from the resonance.
        const float target = std::max (std::abs (yR), std::abs (yL) + 0.01f);
        if (limiterLevel < target)
            limiterLevel += limiterAttack * (target - limiterLevel);
        else
            limiterLevel -= limiterRelease * limiterLevel;
        if (limiterLevel > 0.5f)
        {
            // A level of 0.8 gives a scale of 0.625.
            const float scale = 0.5f / limiterLevel;
            yL *= scale;
            yR *= scale;
        }

        fadeIn.advance();
        const float f = feedbackNow.value;
        const float routing = ratioRoutingNow.next();
        if (routing == 1.0f)
        {
            float s = currentTakesLeft ? yL : yR;
            if (fading)
                s += ((pendingTakesLeft ? yL : yR) - s) * crossfade;
            // Both columns receive the same echo, taken from the longer tap, plus their own input.
            // The tiny offset keeps a decaying line out of denormal range.
            line[static_cast<std::size_t> (w)] = (s * f + inL) * fadeIn.value + 1.0e-8f;
            line[static_cast<std::size_t> (w + 1)] = (s * f + inR) * fadeIn.value + 1.0e-8f;
        }
        else if (routing == 0.0f)
        {
            line[static_cast<std::size_t> (w)] = (yL * f + inL) * fadeIn.value + 1.0e-8f;
            line[static_cast<std::size_t> (w + 1)] = (yR * f + inR) * fadeIn.value + 1.0e-8f;
        }
        else
        {
            // The ratio was switched on or off: both routings, cross-faded.
            float s = currentTakesLeft ? yL : yR;
            if (fading)
                s += ((pendingTakesLeft ? yL : yR) - s) * crossfade;
            const float sourceL = yL + (s - yL) * routing;
            const float sourceR = yR + (s - yR) * routing;
            line[static_cast<std::size_t> (w)] = (sourceL * f + inL) * fadeIn.value + 1.0e-8f;
            line[static_cast<std::size_t> (w + 1)] = (sourceR * f + inR) * fadeIn.value + 1.0e-8f;
        }
        w += 2;
        if (w >= lineLength)
            w = 0;

        feedbackNow.advance();
        widthNow.advance();

        // Applied after the line write, so narrowing the output leaves the stored echoes as they
        // are.
        const float side = widthNow.value * (yL - yR);
        const float eL = yL - side;
        const float eR = yR + side;
        const float lowCut = lowCutNow.next();
        lowCutL += lowCut * (eL - lowCutL);
        lowCutR += lowCut * (eR - lowCutR);
        const float wet = wetNow.next();
        // Subtracting the low-passed signal leaves the high-pass, which is the low cut.
        frame[0] = (eL - lowCutL) * wet * sideLeftNow.next() + inL * dry;
        frame[1] = (eR - lowCutR) * wet * sideRightNow.next() + inR * dry;
    }
    writeIndex = w;

    // Rounding may leave the sum just short of 1, so 0.99 counts as finished; the pending taps
    // then become the current ones.
    if (fading && crossfade > 0.99f)
    {
        currentLeft = pendingLeft;
        currentRight = pendingRight;
        crossfade = 0.0f;
    }

    if (inputSilent)
    {
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
        // Every tap has passed over quiet writes only: what the line holds beyond the taps is dropped with
        // the tail, so that a longer delay set later cannot bring back an old echo.
        const int longestTap = std::max (std::max (currentLeft, currentRight), std::max (pendingLeft, pendingRight)) / 2;
        // An echo may still lie between the write position and the farthest tap, so the quiet run
        // has to outlast that tap, halved above from floats to frames.
        if (inaudibleTail.endAfter (frames, count, longestTap + std::max (count, shortestInaudibleRun (sampleRate)),
                                    tailCounter, silent))
            std::fill (line.begin(), line.end(), 0.0f);
    }
}

void ReferenceNuDelay::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "NuDelay");
    else if (index >= gainParameter && index <= lowCutParameter)
        copyText (text, capacity, parameterNames[index]);
    else
        MorFX::getParameterName (index, text, capacity);
}

// A value of -1 asks for the text of the current setting.
void ReferenceNuDelay::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case timeParameter:
            if (storedValue (syncParameter) > 0.5f)
                copyText (text, capacity, nuDelayDivisions[divisionIndex (v)].text);
            else
                writeText (text, capacity, "%.0f ms", static_cast<double> (3999.0f * v * v + 1.0f));
            break;
        case ratioParameter:
            if (v > 0.5f)
                writeText (text, capacity, "100:%.0f", static_cast<double> (150.0f - 100.0f * v));
            else
                writeText (text, capacity, "%.0f:100", static_cast<double> (100.0f * v + 50.0f));
            break;
        case lowPassParameter:
        case resoFrequencyParameter:
            writeText (text, capacity, "%.0f Hz", static_cast<double> (filterFrequency (v)));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
