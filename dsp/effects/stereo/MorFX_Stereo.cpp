/*
 * Forms the sum and difference of the two channels, keeps both in a circular buffer, and splits a
 * delayed copy into three bands that are weighted and recombined with the undelayed sum.
 * applyParameter stores targets; render hands them to the glides and to the read-point fade at the
 * start of a block, then works frame by frame in place. prepare must have sized the ring before
 * render indexes it. The write position and the two low-pass states carry over from one block to
 * the next.
 */
#include "dsp/effects/stereo/StereoFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const modeNames[MorFX_Stereo::modeCount] = { "Adjust", "Swap", "Comb", "Haas" };

// The mode shows the setting in force; a typed mode reads by its name.
constexpr MorFX::TextLaw modeText { nullptr, [] (const char* text) {
                                       return readTableName (text, modeNames, 3.9f, MorFX_Stereo::modeCount, nothingRead);
                                   } };

// Zeroes a filter state that has decayed below 1e-20, before it can reach the slow denormal range,
// and one that is NaN or infinite, which the recursive low-passes would otherwise feed back for
// good.
float settled (float x) noexcept
{
    return std::fabs (x) < 1.0e-20f || ! std::isfinite (x) ? 0.0f : x;
}
} // namespace

MorFX_Stereo::MorFX_Stereo()
    : MorFX (withTexts (readingShownTexts (mixRateDepthTable ("Stereo Width", { "Output", "", "Delay", "Width", "Low",
                                                                                "Mid", "High", "Mode" }),
                                           { 0, 2, 3, 4, 5, 6 }),
                        { { modeParameter, &modeText } }))
{
    applyStoredParameters();
}

void MorFX_Stereo::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.05f * rate);
    writeIndex = 0;
    lowPass1 = lowPass2 = 0.0f;
    const int frames = static_cast<int> (0.02f * rate);
    // Two floats per frame. The ring is reallocated only when its length changes and is otherwise
    // cleared in place, so no earlier audio is left in it either way.
    if (frames != ringFrames || ring.empty())
    {
        ringFrames = frames;
        ring.assign (2 * static_cast<std::size_t> (frames), 0.0f);
    }
    else
        std::fill (ring.begin(), ring.end(), 0.0f);
    coefficient1 = 1.0f - std::exp (-15000.0f / rate);
    coefficient2 = 1.0f - std::exp (-2000.0f / rate);
    for (auto* glide : { &outputNow, &lowNow, &midNow, &highNow, &midCopyNow, &haasNow })
        glide->setRate (rate);
    delayRead.setRate (rate);
}

void MorFX_Stereo::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        // Runs from 0.125 at 0 through about 0.5 at the middle to about 2 at 1. The middle is
        // unity because render works on l + r without halving it, which is why the display shows 0
        // dB there.
        case outputParameter: outputGain = std::exp (2.77588f * v - 2.07944f); break;
        case delayParameter:
            // The square gives finer steps at short delays: at 48000 Hz a setting of 0.5 gives 192
            // frames. The limit keeps the read point inside the ring, and while ringFrames is
            // still 0 it yields 0 rather than -1.
            delay = std::min (static_cast<int> (0.016f * sampleRate * v * v), std::max (ringFrames - 1, 0));
            break;
        case widthParameter: width = 4.0f * v; break;
        case lowParameter:
            lowGain = v;
            coefficient2 = 1.0f - std::exp (-2000.0f / sampleRate);
            break;
        case midParameter:
            midGain = v;
            coefficient1 = 1.0f - std::exp (-15000.0f / sampleRate);
            break;
        case highParameter: highGain = v; break;
        case modeParameter: mode = clampedTableIndex (v, 3.9f, modeCount); break;
        default: break;
    }
}

void MorFX_Stereo::render (float* frames, int count, double, bool*)
{
    // The band weights carry the width and its sign (the "Swap" mode takes the copy away).
    const float w = mode == 1 ? -width : width;
    // The ring keeps both the side and the mid, so that a new mode cross-fades from the copy and the output
    // of the old mode to those of the new one; a new delay cross-fades from the old read point to the new one.
    followTargets (blockSettles, count, {},
                   { { &outputNow, outputGain },
                     { &lowNow, w * lowGain },
                     { &midNow, w * midGain },
                     { &highNow, w * highGain },
                     { &midCopyNow, mode >= 2 ? 1.0f : 0.0f },
                     { &haasNow, mode == 3 ? 1.0f : 0.0f } });
    delayRead.follow (delay, blockSettles);

    const int n = ringFrames;
    int wi = writeIndex;
    // The write index moves downwards, so a frame written d frames ago lies d above it. Both terms
    // are below n, so one subtraction wraps the sum: with n = 960, index 900 and delay 192 read
    // from 132.
    int r = wi + delayRead.delay > n - 1 ? wi + delayRead.delay - n : wi + delayRead.delay;
    int rp = wi + delayRead.previous > n - 1 ? wi + delayRead.previous - n : wi + delayRead.previous;
    float lp1 = settled (lowPass1), lp2 = settled (lowPass2);
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float rr = boundedInput (frame[1]);
        const float m = l + rr;
        // The tiny offset keeps the low-passes from decaying into denormals during silence.
        // Writing comes before reading, so a delay of 0 returns the current frame.
        ring[2 * static_cast<std::size_t> (wi)] = l - rr + 1.0e-8f;
        ring[2 * static_cast<std::size_t> (wi) + 1] = m + 1.0e-8f;
        if (--wi < 0)
            wi = n - 1;
        const float midShare = midCopyNow.next();
        const auto copyAt = [this, midShare] (int at)
        {
            const float side = ring[2 * static_cast<std::size_t> (at)], mid = ring[2 * static_cast<std::size_t> (at) + 1];
            return midShare <= 0.0f ? side : (midShare >= 1.0f ? mid : side + (mid - side) * midShare);
        };
        float t = copyAt (r);
        if (delayRead.isFading())
            t += (copyAt (rp) - t) * delayRead.nextPreviousShare();
        if (--r < 0)
            r = n - 1;
        // The old read point advances even when no fade is running, so it keeps its distance from
        // the write index.
        if (--rp < 0)
            rp = n - 1;
        // Two one-pole low-passes in series split the copy: what the first removes is the high
        // band, what the second removes from the first is the mid band, and the rest is the low
        // band. With equal weights the three add up to t again.
        lp1 += (t - lp1) * coefficient1;
        lp2 += (lp1 - lp2) * coefficient2;
        const float v = (t - lp1) * highNow.next() + (lp1 - lp2) * midNow.next() + lp2 * lowNow.next();
        const float g = outputNow.next();
        // Haas: the mid on the left and the copy on the right; else the copy added to and taken from the mid.
        const float h = haasNow.next();
        // With mode 0, no delay and width and bands at their middle, each weight is 2 * 0.5 = 1,
        // so v is l - r and the left becomes 2l * 0.5 = l. The negated weights of mode 1 turn the
        // same sum into r.
        frame[0] = (m + (1.0f - h) * v) * g;
        frame[1] = ((1.0f - h) * (m - v) + h * v) * g;
    }
    writeIndex = wi;
    lowPass1 = settled (lp1);
    lowPass2 = settled (lp2);
}

void MorFX_Stereo::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case outputParameter: writeSignedDecibels (text, capacity, 24.0 * v - 12.0); break;
        case delayParameter: writeText (text, capacity, "%.3f ms", 8.0 * v * v); break;
        case widthParameter:
        case lowParameter:
        case midParameter:
        case highParameter: writeText (text, capacity, "%.0f %%", 200.0 * v); break;
        case modeParameter:
            copyText (text, capacity, modeNames[clampedTableIndex (storedValue (modeParameter), 3.9f, modeCount)]);
            break;
        default: writePercent (text, capacity, v); break;
    }
}
