/*
 * Drives the input into a clip curve, takes off the curve's value at rest, and passes the result
 * through two one-pole stages before the mix and gain. Drive, mix and gain step as drive controls,
 * while bias, curve and channel path glide frame by frame. In mono only the left side is computed
 * and then copied; the right side's filters rest until stereo starts. Filter states are held in
 * locals during a block and stored at its end.
 */
#include "dsp/effects/drive/DriveFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/SettledState.h"

#include <algorithm>
#include <cmath>

MorFX_TubeDrive::MorFX_TubeDrive()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindDepth, kindDepth, kindDepth, kindDepth, kindDepth },
                                  { 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.71f },
                                  "Tube Drive",
                                  { "Mix", "", "Drive", "Clip", "Bias", "Hi Cut", "Lo Cut", "Mode", "Gain" } },
                                { 3, 7 }))
{
    applyStoredParameters();
}

void MorFX_TubeDrive::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    biasNow.setRate (rate);
    softNow.setRate (rate);
    stereoNow.setRate (rate);
}

void MorFX_TubeDrive::afterRate()
{
    drive.snap();
    mix.snap();
    gain.snap();
    std::fill (std::begin (lowState), std::end (lowState), 0.0f);
    std::fill (std::begin (highState), std::end (highState), 0.0f);
}

void MorFX_TubeDrive::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix.target = v; break;
        // Runs from 8 to 108, so the stage is driven even at a setting of 0; 0.5 gives 12.5 + 8 =
        // 20.5.
        case driveParameter: drive.target = 100.0f * v * v * v + 8.0f; break;
        case clipParameter: softClip = v > 0.5f; break;
        case biasParameter: bias = -2.0f * v; break;
        // Both corners are held at 1 (no filtering) where the law passes it at low rates.
        case hiCutParameter: highCut = std::min ((34000.0f * v + 10000.0f) / sampleRate, 1.0f); break;
        case loCutParameter: lowCut = std::min ((10000.0f * v * v + 20.0f) / sampleRate, 1.0f); break;
        case modeParameter: stereo = v > 0.5f; break;
        case gainParameter: gain.target = 2.0f * v * v; break;
        default: break;
    }
}

float MorFX_TubeDrive::shape (float y, float softShare) noexcept
{
    if (std::fabs (y) >= 2.0f)
        y = y > 0.0f ? 2.0f : -2.0f;
    const float hard = 0.125f * y;
    if (softShare <= 0.0f)
        return hard;
    const float soft = (y - 0.083333336f * y * y * y) * 0.1875f;
    return softShare >= 1.0f ? soft : hard + (soft - hard) * softShare;
}

void MorFX_TubeDrive::render (float* frames, int count, double, bool*)
{
    const float f = DriveControl::stepFactor (count);
    if (blockSettles)
    {
        drive.snap();
        mix.snap();
        gain.snap();
        biasNow.jumpTo (bias);
        softNow.jumpTo (softClip ? 1.0f : 0.0f);
        stereoNow.jumpTo (stereo ? 1.0f : 0.0f);
    }
    else
    {
        biasNow.moveTo (bias);
        // Clip and Mode cross-fade from the old curve or channel path to the new one.
        softNow.moveTo (softClip ? 1.0f : 0.0f);
        // Must be tested before moveTo below starts the glide. It holds only for a path fully at
        // rest in mono: if stereo returns during a fade, the right side has kept running and its
        // own states are still good to go on from.
        if (stereo && stereoNow.current() == 0.0f && ! stereoNow.isGliding())
        {
            // The right side's filters rested while it played the left: they start from the left's.
            lowState[1] = lowState[0];
            highState[1] = highState[0];
        }
        stereoNow.moveTo (stereo ? 1.0f : 0.0f);
    }
    drive.beginBlock (f);
    mix.beginBlock (f);
    const bool gainUsed = getTag() == gainTag;
    if (gainUsed)
        gain.beginBlock (f);
    // The bias term is the shaped bias (what a silent input gives), worked out per block, or per frame while
    // the bias glides.
    float b = shape (biasNow.current(), softNow.current());
    const float cl = lowCut, ch = highCut;
    float lc[2] = { settledCoarseState (lowState[0]), settledCoarseState (lowState[1]) };
    float hc[2] = { settledCoarseState (highState[0]), settledCoarseState (highState[1]) };
    // The right side is computed until a fade to mono has ended, so a block that begins within the
    // fade still has both signals to blend.
    const bool bothSides = stereo || stereoNow.current() > 0.0f;
    const int channels = bothSides ? 2 : 1;
    for (int i = 0; i < count; ++i)
    {
        const float d = drive.value;
        drive.advance();
        mix.advance();
        if (gainUsed)
            gain.advance();
        // Asked before next() moves the glides, so the frame that takes the last step still works
        // out b; otherwise b could stay behind the final bias and leave an offset.
        const bool curveGliding = biasNow.isGliding() || softNow.isGliding();
        const float biasHere = biasNow.next();
        const float softShare = softNow.next();
        if (curveGliding)
            b = shape (biasHere, softShare);
        const float m = mix.value;
        const float g = gainUsed ? gain.value : 1.0f;
        float* frame = frames + 2 * i;
        for (int c = 0; c < channels; ++c)
        {
            const float x = boundedInput (frame[c]);
            // A silent input gives 0 here. With the hard curve, a bias of -1, a drive of 20.5 and
            // x = 0.05, the curve gets 0.025 and z is 0.003 + 0.125, about 0.128.
            const float z = shape (x * d + biasHere, softShare) - b;
            // This low-pass follows the difference between driven and dry signal. Where it keeps
            // up, at low frequencies, z - lc comes back to x; above the corner it stays small and
            // z passes.
            lc[c] += ((z - x) - lc[c]) * cl;
            hc[c] += (z - lc[c] - hc[c]) * ch;
            // The gain scales the dry part as well as the driven one.
            frame[c] = ((hc[c] - x) * m + x) * g;
        }
        const float stereoShare = stereoNow.next();
        // In mono the right input is never read: the finished left output overwrites it.
        if (! bothSides)
            frame[1] = frame[0];
        else if (stereoShare < 1.0f)
            frame[1] = frame[0] + (frame[1] - frame[0]) * stereoShare;
    }
    // Each block's step is a share of the distance left, so short blocks would approach the target
    // without landing on it.
    if (std::fabs (drive.value - drive.target) < 1.0e-5f)
        drive.snap();
    for (int c = 0; c < 2; ++c)
    {
        lowState[c] = settledCoarseState (lc[c]);
        highState[c] = settledCoarseState (hc[c]);
    }
}

void MorFX_TubeDrive::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    // The same threshold as in applyParameter: exactly 0.5 still means Hard and Mono.
    switch (index)
    {
        case clipParameter: copyText (text, capacity, v > 0.5 ? "Soft" : "Hard"); break;
        case modeParameter: copyText (text, capacity, v > 0.5 ? "Stereo" : "Mono"); break;
        default: writePercent (text, capacity, v); break;
    }
}
