/*
 * Turns the stored settings into a hold length, a bit mask and a slew limit, and renders stereo
 * frames with them. One counter serves both sides: when it runs out, both inputs are quantised and
 * each side gets a slope, which its level follows until the next sampling. Level, slope and
 * counter carry over from block to block.
 */
#include "dsp/effects/drive/DriveFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The added 1 keeps the hold at one frame or more, so callers can divide by it. At 48 kHz a
// setting of 0 gives 48 + 1 = 49 frames and a setting of 1 gives 0 + 1 = 1.
int holdFor (float v, float rate) noexcept
{
    return static_cast<int> (rate / (48000.0f * v * v * v + 1000.0f)) + 1;
}

// How long the slew limit glides to a new setting. A limit raised at once lets the output catch up in one
// steep slope with the input it lagged; over 20 ms it catches up no faster than the wave moves.
constexpr float slewGlideSeconds = 0.02f;
} // namespace

MorFX_Degrade::MorFX_Degrade()
    : DriveEffect (readingShownTexts (
        mixRateDepthTable ("Bit Reduction", { "Mix", "", nullptr, nullptr, "Slew Rate", "Mode" }), { 3, 4, 5 }))
{
    applyStoredParameters();
}

void MorFX_Degrade::prepare()
{
    const float rate = sampleRate;
    level[0] = level[1] = slope[0] = slope[1] = 0.0f;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    slewNow.setRate (rate, slewGlideSeconds);
}

void MorFX_Degrade::afterRate()
{
    mix.snap();
    // The hold counter keeps its count, within the new hold length.
    holdCounter = std::clamp (holdCounter, 1, holdFrames);
}

// Linear mode lifts the sample into 8..16, where floats lie 2^-20 apart, so clearing c low bits
// leaves a fixed step: a depth of 0.5 gives n = 5, c = 11 and a step of 2^-9. Compand mode cuts
// the sample's own bits, so its step grows with the level. The extra 0.0001 keeps tiny negative
// samples from falling to the step below 0.
void MorFX_Degrade::rebuildQuantiser() noexcept
{
    const float a = storedValue (depthParameter);
    const bool compand = storedValue (modeParameter) > 0.5f;
    const int n = static_cast<int> (10.9f * a);
    const int c = a <= 0.1f ? 0 : (compand ? 14 + n : 6 + n);
    mask = ~((1u << (c % 32)) - 1u);
    addOffset = compand ? 0.0f : 12.5001f;
    subtractOffset = compand ? 0.0f : 12.5f;
}

void MorFX_Degrade::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix.target = v; break;
        case rateParameter:
            holdFrames = holdFor (v, sampleRate);
            slopeScale = 1.5f / static_cast<float> (holdFrames);
            holdCounter = std::min (holdCounter, holdFrames);
            break;
        case depthParameter:
        case modeParameter: rebuildQuantiser(); break;
        // The limit is in level per frame: at 48 kHz a setting of 0.5 gives (2475 + 200) / 48000,
        // about 0.056. The 10 is out of reach for full-scale input, where a jump of 2 at a hold of
        // 1 asks for 3.
        case slewParameter: slewLimit = v > 0.95f ? 10.0f : (19800.0f * v * v * v + 200.0f) / sampleRate; break;
        default: break;
    }
}

float MorFX_Degrade::quantise (float x) const noexcept
{
    const float sum = addOffset + x;
    std::uint32_t bits = 0;
    std::memcpy (&bits, &sum, sizeof bits);
    bits &= mask;
    float cut = 0.0f;
    std::memcpy (&cut, &bits, sizeof cut);
    return cut - subtractOffset;
}

void MorFX_Degrade::render (float* frames, int count, double, bool*)
{
    // Has to come before the test below, as a settling block snaps the mix here and may bring it
    // to 0.
    beginControls (count, { &mix });
    if (passesUntouched())
        return; // settled at a Mix of 0

    if (blockSettles)
        slewNow.jumpTo (slewLimit);
    else
        slewNow.moveTo (slewLimit);
    const float g = slopeScale;
    // A level that is not finite would spoil each later slope, so that side restarts from 0.
    for (int ch = 0; ch < 2; ++ch)
        if (! std::isfinite (level[ch]) || ! std::isfinite (slope[ch]))
            level[ch] = slope[ch] = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        mix.advance();
        const float h = slewNow.next();
        float* frame = frames + 2 * i;
        const float in[2] = { boundedInput (frame[0]), boundedInput (frame[1]) };
        if (--holdCounter <= 0)
        {
            holdCounter = holdFrames;
            for (int ch = 0; ch < 2; ++ch)
            {
                // With a hold of 3, a level of 0 and a held 0.6, the slope is 0.6 * 0.5 = 0.3 and
                // three frames reach 0.9. The next distance is -0.3, so an unlimited level swings
                // around a steady held value with half the error each time.
                float s = std::clamp ((quantise (in[ch]) - level[ch]) * g, -h, h);
                if (std::fabs (s) < 1.0e-8f)
                    s = 0.0f;
                slope[ch] = s;
            }
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            level[ch] += slope[ch];
            frame[ch] = (level[ch] - in[ch]) * mix.value + in[ch];
        }
    }
    mix.settleAtZero();
}

void MorFX_Degrade::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case rateParameter:
        {
            // The rate in force (the stored setting), whatever value is passed.
            const int hold = holdFor (storedValue (rateParameter), sampleRate);
            writeText (text, capacity, "%.0f Hz", 1.5 / hold * sampleRate);
            break;
        }
        case depthParameter:
            writeText (text, capacity, "%d bit", 16 - static_cast<int> (10.9 * unitValue (static_cast<float> (v))));
            break;
        case slewParameter:
        {
            const double u = 1.0 - v;
            writeText (text, capacity, "%.3f ms", 4.95 * u * u * u + 0.05);
            break;
        }
        case modeParameter: copyText (text, capacity, v > 0.5 ? "Compand" : "Linear"); break;
        default: writePercent (text, capacity, v); break;
    }
}

float MorFX_Degrade::parseParameterText (int index, const char* text) const
{
    if (index != rateParameter)
        return MorFX::parseParameterText (index, text);
    // The rate shows 1.5 / hold of the sample rate for the hold in force: a typed rate reads as the middle of the
    // settings that hold for the nearest number of frames.
    float hertz = 0.0f;
    if (! readTextNumber (text, hertz))
        return storedValue (rateParameter);
    if (! (hertz > 0.0f))
        return 0.0f;
    const double rate = sampleRate;
    // Inverts holdFor. At 48 kHz a typed 24000 gives a hold of 3, which the cubic law meets
    // between 16000 and 24000; the geometric middle, about 19596, leads to a setting near 0.729,
    // and holdFor turns that back into 3.
    const double hold = std::max (1.0, std::round (1.5 * rate / hertz));
    constexpr double lowest = 1000.0, highest = 49000.0;
    const double low = std::max (rate / hold, lowest);
    const double high = hold > 1.0 ? std::min (rate / (hold - 1.0), highest) : highest;
    // No setting reaches this hold, such as 1 frame at 96 kHz (low 96000, high 49000), so the
    // nearest end of the range is returned.
    if (low >= high)
        return low >= highest ? 1.0f : 0.0f;
    const double g = std::sqrt (low * high);
    return unitValue (static_cast<float> (std::cbrt ((g - lowest) / 48000.0)));
}
