#include "dsp/effects/modulation/MorFX_QuadChorus.h"

#include "dsp/effects/modulation/FourTapLanes.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include "dsp/effects/Decibels.h"
#include "dsp/effects/EffectConstants.h"
#include "dsp/effects/LinePrefetch.h"
#include "dsp/effects/SilentBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/RarePath.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace
{
constexpr float secondLfoRatio = 1.41f;
// The shortest line, so that every index the taps and the writer use stays inside it at absurd rates.
constexpr int minimumLineLength = 4;
// The tone filter's frequency coefficient stays below the value at which the filter turns unstable
// (rates under 44.1 kHz would otherwise push the widest setting past it).
constexpr float maximumToneCoefficient = 1.0f;
// How far the pre-delay and depth the taps aim at may move per modulation update, in frames: the taps then
// read at most 3 % faster or slower than the line is written.
constexpr float delayMovePerUpdate = 0.03f * 256.0f;

float approach (float value, float target, float most) noexcept
{
    return target > value + most ? value + most : (target < value - most ? value - most : target);
}

float triangle (float phase) noexcept
{
    return phase > 1.0f ? 2.0f - phase : phase;
}
// The line holds this much of the input.
constexpr float chorusLineSeconds = 0.1f;
// Per update, the triangle LFOs' phase (a cycle from 0 to 2) steps by this times the Rate law's hertz over the
// sample rate.
constexpr float lfoPhasePerRateHz = 108.8f;
// The output hears each tap at this share of the wet share of the Mix.
constexpr float wetGainPerTap = 0.25f;
// The pre-delay: 1 frame up to 24 ms more (shown in ms); the feedback: -0.01 at 0 to -0.24 at 1, gliding over
// 80 ms.
constexpr float longestPreDelaySeconds = 0.024f;
constexpr double longestPreDelayMs = 24.0;
constexpr float feedbackSpan = -0.23f;
constexpr float feedbackGlideSeconds = 0.08f;
// The Tone: a high-pass from 50 Hz above the middle, a low-pass from 4 kHz below it, each reaching further along
// a square law towards its end; shown as -100 % to 100 %.
constexpr float lowestToneHighPassHz = 50.0f;
constexpr float toneHighPassSpanHz = 32000.0f;
constexpr float lowestToneLowPassHz = 4000.0f;
constexpr float toneLowPassSpanHz = 160000.0f;
constexpr double toneShownSpanPercent = 200.0;
constexpr double toneShownLowestPercent = -100.0;
// The loop feeds the four taps' sum back through the tone filter, whose resonance lifts by at most this; the
// output hears two taps at a quarter of the wet gain each, of a line fed with both input channels.
constexpr double loopTaps = 4.0;
constexpr double toneLift = 1.2;
constexpr double firstEchoOfFullScale = 1.0;
// The tone filter rings on after the last trip for at most this (measured).
constexpr double chorusRingSeconds = 0.02;
} // namespace

MorFX_QuadChorus::MorFX_QuadChorus()
{
    readThroughShownText = parameterBits ({ 4, 5 });
    parameterKinds[1] = kindPercent;
}

void MorFX_QuadChorus::prepare()
{
    const float rate = sampleRate;
    updateCountdown = 1;
    lfoPhase1 = lfoPhase2 = 0.0f;
    toneBand = toneLow = 0.0f;
    writeIndex = 0;
    for (int k = 0; k < 4; ++k)
    {
        tapIndex[k] = 0;
        tapFraction[k] = 0.0f;
        tapStep[k] = 0.0f;
    }

    lineLength = std::max (static_cast<int> (chorusLineSeconds * rate), minimumLineLength);
    makeSilent (line, static_cast<std::size_t> (lineLength) + 2, linesAlreadyClear);

    for (auto* glide : { &wetNow, &dryNow, &toneNow, &highPassNow })
        glide->setRate (rate);
    // Feedback reaches 96 % loop gain at its most: it glides over 80 ms, since a faster change of so much
    // feedback overshoots while the loop rings up.
    feedbackNow.setRate (rate, feedbackGlideSeconds);
}

void MorFX_QuadChorus::beginBlock() noexcept
{
    const float highPass = toneHighPass ? 1.0f : 0.0f;
    if (blockSettles)
    {
        wetNow.jumpTo (wetGain);
        dryNow.jumpTo (dryGain);
        toneNow.jumpTo (toneCoefficient);
        highPassNow.jumpTo (highPass);
        feedbackNow.jumpTo (feedback);
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
        targetsMoved = false;
        return;
    }
    // Aimed at the same targets again, the glides would go on as they are.
    if (! targetsMoved)
        return;
    targetsMoved = false;
    wetNow.moveTo (wetGain);
    dryNow.moveTo (dryGain);
    toneNow.moveTo (toneCoefficient);
    highPassNow.moveTo (highPass);
    feedbackNow.moveTo (feedback);
}

void MorFX_QuadChorus::setRate (float v) noexcept
{
    rateHz = rateLawHz (v);
    lfoIncrement = lfoPhasePerRateHz * rateHz / sampleRate;
    cookDepth();
}

void MorFX_QuadChorus::cookDepth() noexcept
{
    const float rate = unitValue (storedValue (rateIndex));
    const float depth = unitValue (storedValue (depthIndex));
    depthSamples = sweepDepthFrames (rate, depth, sampleRate);
}

void MorFX_QuadChorus::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);
    targetsMoved = true;
    switch (index)
    {
        case mixIndex:
            mix = v;
            wetGain = wetShare (mix) * wetGainPerTap;
            dryGain = dryShare (mix);
            break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = longestPreDelaySeconds * sampleRate * v + 1.0f; break;
        case toneIndex:
        {
            toneHighPass = v > 0.5f;
            const float hz = toneHighPass ? toneHighPassSpanHz * (v - 0.5f) * (v - 0.5f) + lowestToneHighPassHz
                                          : toneLowPassSpanHz * v * v + lowestToneLowPassHz;
            toneCoefficient = std::min (hz / sampleRate, maximumToneCoefficient);
            break;
        }
        case feedbackIndex: feedback = leastFeedback + feedbackSpan * v; break;
        default: break;
    }
}

void MorFX_QuadChorus::updateModulation() noexcept
{
    float targets[4];
    preDelayNow = approach (preDelayNow, preDelaySamples, delayMovePerUpdate);
    depthNow = approach (depthNow, depthSamples, delayMovePerUpdate);
    const float preDelaySamples = preDelayNow;
    const float depthSamples = depthNow;

    lfoPhase1 += lfoIncrement;
    if (lfoPhase1 > 2.0f)
        lfoPhase1 -= 2.0f;
    const float tri1 = triangle (lfoPhase1);
    targets[0] = preDelaySamples + depthSamples * tri1;
    targets[1] = preDelaySamples + depthSamples - depthSamples * tri1;

    lfoPhase2 += secondLfoRatio * lfoIncrement;
    if (lfoPhase2 > 2.0f)
        lfoPhase2 -= 2.0f;
    const float tri2 = triangle (lfoPhase2);
    targets[2] = preDelaySamples + depthSamples * tri2;
    targets[3] = preDelaySamples + depthSamples - depthSamples * tri2;

    for (int k = 0; k < 4; ++k)
    {
        int distance = tapIndex[k] - writeIndex;
        if (distance < 0)
            distance += lineLength;
        const float step = (targets[k] - tapFraction[k] - static_cast<float> (distance))
                               / static_cast<float> (updateInterval)
                           - 1.0f;
        // A tap never moves against the direction of writing.
        tapStep[k] = step > 0.0f ? 0.0f : step;
    }
}

// The frames between two modulation updates, on local copies of the taps, the tone filter and the working values
// (the members could alias the frames and would be reloaded after every store), handed back before the next
// update. `Value` is a float while every glide rests (the values stand for the whole stretch) and a
// ParameterGlide while one moves (each frame takes the next value).
template <typename Value>
struct MorFX_QuadChorus::Stretch
{
    float* buffer;
    int length;
    FourTapLanes taps;
    Value wet, dry, tone, highPass, feedback;
    float band, low;
    int write;

    static float valueOf (float value) noexcept { return value; }
    static float valueOf (ParameterGlide& glide) noexcept { return glide.next(); }

    template <typename... Values>
    static Stretch of (MorFX_QuadChorus& chorus, Values... values) noexcept
    {
        return {
            chorus.line.data(), chorus.lineLength, FourTapLanes (chorus.tapIndex, chorus.tapFraction, chorus.tapStep),
            values...,          chorus.toneBand,   chorus.toneLow,
            chorus.writeIndex
        };
    }

    void handBack (MorFX_QuadChorus& chorus) const noexcept
    {
        taps.storeInto (chorus.tapIndex, chorus.tapFraction);
        chorus.toneBand = band;
        chorus.toneLow = low;
        chorus.writeIndex = write;
    }

    void run (float* frames, int from, int to) noexcept
    {
        for (int i = from; i < to; ++i)
        {
            float* frame = frames + 2 * i;
            const stereo_lanes::Lanes in = stereo_lanes::load (frame);

            const float wetGain = valueOf (wet);
            const float dryGain = valueOf (dry);
            // Taps 0 and 1 make the left channel's wet signal, taps 2 and 3 the right's.
            const stereo_lanes::Lanes read = taps.read (buffer);
            const stereo_lanes::Lanes wetLanes = __builtin_shufflevector (read, read, 0, 2, 0, 0)
                                                 + __builtin_shufflevector (read, read, 1, 3, 1, 1);
            taps.advance (length);
            stereo_lanes::store (frame, wetLanes * stereo_lanes::splat (wetGain) + in * stereo_lanes::splat (dryGain));
            const float inL = in[0], inR = in[1];
            const float wetL = wetLanes[0], wetR = wetLanes[1];

            // The offset keeps the recursion clear of denormals. What does not wait on the recursion is summed
            // first: each frame's high-pass then waits on one sum of the state, not on three in a row.
            const float drive = inL + inR + (wetL + wetR) * valueOf (feedback) + antiDenormal;
            const float high = drive - (low + band);
            const float coefficient = valueOf (tone);
            band += coefficient * high;
            low += coefficient * band;

            // The switch between the low-pass and the high-pass output cross-fades over the glide.
            const float blend = valueOf (highPass);
            buffer[write] = blend == 0.0f ? low : (blend == 1.0f ? high : low + (high - low) * blend);
            if (--write < 0)
            {
                buffer[length] = buffer[0];
                write = length - 1;
            }
        }
    }
};

// Out of line, so that the code of the block a held setting plays stays short.
[[gnu::noinline]] void MorFX_QuadChorus::runGliding (float* frames, int from, int to) noexcept
{
    auto stretch = Stretch<ParameterGlide>::of (*this, wetNow, dryNow, toneNow, highPassNow, feedbackNow);
    stretch.run (frames, from, to);
    stretch.handBack (*this);
    wetNow = stretch.wet;
    dryNow = stretch.dry;
    toneNow = stretch.tone;
    highPassNow = stretch.highPass;
    feedbackNow = stretch.feedback;
}

void MorFX_QuadChorus::prefetchBlock (int count) const noexcept
{
    const int ahead = std::min (count, line_prefetch::aheadFrames);
    // Place -1 is the writer; places 0 to 3 are the taps, which read one guard value past the line's last index
    // and move at most 3 % faster than the writes. One copy of the request code serves all five.
#pragma GCC unroll 1
    for (int place = -1; place < 4; ++place)
    {
        const bool writer = place < 0;
        line_prefetch::downwards (line.data(), writer ? writeIndex : std::min (tapIndex[place] + 1, lineLength),
                                  writer ? ahead : ahead + ahead / 16 + 2, writer ? lineLength : lineLength + 1);
    }
}

void MorFX_QuadChorus::render (float* frames, int count, double, bool* silent)
{
    if (blockSettles || targetsMoved)
    {
        rare_path::taken();
        beginBlock();
    }

    // Between two modulation updates every tap moves at a constant rate: such a stretch runs as a Stretch.
    // The input as boundedInput takes it, bounded in place ahead of the loop.
    boundInput (frames, count);

    // The block's writes and the stretches its taps read (each moves at most 3 % faster than the writes), asked
    // for before the loop waits on any of them.
    prefetchBlock (count);
    for (int start = 0; start < count;)
    {
        if (updateCountdown <= 1)
        {
            updateCountdown = updateInterval;
            updateModulation();
        }
        else
        {
            --updateCountdown;
        }
        // This frame and the ones before the next update.
        const int run = std::clamp (updateCountdown, 1, count - start);
        updateCountdown -= run - 1;

        if (glidesRest())
        {
            auto stretch = Stretch<float>::of (*this, wetNow.current(), dryNow.current(), toneNow.current(),
                                               highPassNow.current(), feedbackNow.current());
            stretch.run (frames, start, start + run);
            stretch.handBack (*this);
        }
        else
        {
            runGliding (frames, start, start + run);
        }
        start += run;
    }

    if (inputSilent)
    {
        rare_path::taken();
        inaudibleTail.endAfter (frames, count, lineLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
    }
}

void MorFX_QuadChorus::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case effectNameIndex: copyText (text, capacity, "Quad Chorus"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        case toneIndex: copyText (text, capacity, "Tone"); break;
        case feedbackIndex: copyText (text, capacity, "Feedback"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void MorFX_QuadChorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case preDelayIndex: writeText (text, capacity, "%4.1f ms", longestPreDelayMs * v); break;
        case toneIndex: writeText (text, capacity, "%.0f %%", toneShownSpanPercent * v + toneShownLowestPercent); break;
        default: formatParameterDisplay (index, text, capacity, value); break;
    }
}

double MorFX_QuadChorus::tailSeconds (double, double floorDb) const noexcept
{
    // A trip round the loop takes at most the pre-delay and the whole depth, at the rate of 1 Hz the depth law
    // is worked out at (the longest distance is the same at any rate).
    const float rate = unitValue (storedValue (rateIndex));
    const float depth = unitValue (storedValue (depthIndex));
    const double trip = static_cast<double> (longestPreDelaySeconds * unitValue (storedValue (preDelayIndex))
                                             + sweepDepthFrames (rate, depth, 1.0f));
    const double gain = loopTaps * toneLift
                        * std::abs (static_cast<double> (leastFeedback
                                                         + feedbackSpan * unitValue (storedValue (feedbackIndex))));
    if (gain >= 1.0)
        return std::numeric_limits<double>::infinity();
    const double floor = gainOfDecibels (floorDb);
    // Echoes that start below the floor are never heard.
    if (floor >= firstEchoOfFullScale)
        return 0.0;
    const double trips = 1.0 + std::ceil (std::log (floor / firstEchoOfFullScale) / std::log (gain));
    return trips * trip + chorusRingSeconds;
}
