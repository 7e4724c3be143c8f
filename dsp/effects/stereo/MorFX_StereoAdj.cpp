/*
 * Two small gain effects that work on the frames in place and carry no audio from one block to the
 * next. The first rescales the difference between the channels; the second multiplies both
 * channels by one gain. In each, applyParameter stores a target that render approaches gradually,
 * or takes at once when blockSettles is set.
 */
#include "dsp/effects/stereo/StereoFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <cmath>

MorFX_StereoAdj::MorFX_StereoAdj()
    : MorFX ({ { kindMix, kindSync, kindRate, kindDepth },
               { 0.5f, 0.0f, 0.5f, 0.5f },
               "Stereo Width",
               { "Width", "", "", "", "", "", "", "", "", "", "", "" } })
{
    applyStoredParameters();
}

void MorFX_StereoAdj::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.05f * rate);
    widthNow.setRate (rate);
}

void MorFX_StereoAdj::applyParameter (int index)
{
    if (index == 0)
        width = storedValue (0);
}

void MorFX_StereoAdj::render (float* frames, int count, double, bool*)
{
    if (blockSettles)
    {
        widthNow.jumpTo (width);
    }
    else
        widthNow.moveTo (width);
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        // One width step serves both channels, so their sum stays l + r whatever the width. For l
        // = 1, r = 0 and width 0.5 the outputs are 0.75 and 0.25.
        const float d = (l - r) * widthNow.next();
        frame[0] = (l + r + d) * 0.5f;
        frame[1] = (l + r - d) * 0.5f;
    }
}

void MorFX_StereoAdj::getParameterDisplay (int index, char* text, std::size_t capacity, float) const
{
    if (index == 0)
        writePercent (text, capacity, storedValue (0));
    else
        copyText (text, capacity, "");
}

MorFX_Vol::MorFX_Vol()
    : MorFX ({ { kindMix, kindSync, kindRate, kindDepth },
               { 0.5f, 0.0f, 0.5f, 0.5f },
               "Volume",
               { "Volume", "", "", "", "", "", "", "", "", "", "", "" } })
{
    applyStoredParameters();
    // applyParameter sets only the target, so the gain is matched here to start without a ramp.
    gain = target;
}

void MorFX_Vol::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.05f * rate);
}

void MorFX_Vol::afterRate()
{
    gain = target;
}

void MorFX_Vol::applyParameter (int index)
{
    if (index == 0)
    {
        const float v = storedValue (0);
        target = 4.0f * v * v;
    }
}

void MorFX_Vol::render (float* frames, int count, double, bool*)
{
    if (blockSettles)
    {
        gain = target;
    }
    float step = 0.0f;
    const float distance = target - gain;
    // The step is worked out afresh for each block. Up to 1000 frames it is a thousandth of the
    // remaining distance, so the gain closes in ever more slowly and cannot overshoot: from 1
    // towards 4, 256 frames reach 1.768. A longer block spreads the whole distance over its frames
    // and ends on the target. Within 0.001 the gain snaps.
    if (std::fabs (distance) > 0.001f)
        step = count <= 1000 ? distance * 0.001f : distance / static_cast<float> (count);
    else
        gain = target;
    float g = gain;
    for (int i = 0; i < count; ++i)
    {
        g += step;
        float* frame = frames + 2 * i;
        frame[0] = g * boundedInput (frame[0]);
        frame[1] = g * boundedInput (frame[1]);
    }
    gain = g;
}

void MorFX_Vol::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    if (index != 0)
    {
        copyText (text, capacity, "");
        return;
    }
    const double v = displayedValue (0, value);
    // Keeps zero away from the logarithm; at 0.01 the text would already be about -68 dB.
    if (v < 0.01)
        copyText (text, capacity, "-oo");
    else
        writeSignedDecibels (text, capacity, 20.0 * std::log10 (4.0 * v * v));
}

// A Volume text reads back in decibels (gain 4 v squared); "-oo", or no number, is silence.
float MorFX_Vol::parseParameterText (int index, const char* text) const
{
    float decibels = 0.0f;
    if (index != 0 || ! readTextNumber (text, decibels))
        return 0.0f;
    // Inverts the gain law: 0 dB gives sqrt(1 / 4) = 0.5, and about 12.04 dB gives 1.
    return unitValue (std::sqrt (std::pow (10.0f, decibels / 20.0f) / 4.0f));
}
