#include "dsp/effects/modulation/MorFX_Mod_L_R.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/ShownTextReading.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* modulateModeNames[] = { "Ring Mod", "Env Mod", "Env Duck", "Vocoder" };
constexpr const char* thruNames[] = { "Left", "Stereo", "Right" };

// The mode and thru show the settings in force; typed ones read by their names.
constexpr MorFX::TextLaw modeText { nullptr, [] (const char* text)
                                    { return readTableName (text, modulateModeNames, 3.9f, 4, nothingRead); } };
constexpr MorFX::TextLaw thruText { nullptr, [] (const char* text)
                                    { return readTableName (text, thruNames, 2.9f, 3, nothingRead); } };

constexpr float wetBound = 4.0f;

int modeOf (float v) noexcept
{
    return std::clamp (static_cast<int> (3.9f * unitValue (v)), 0, 3);
}

int thruOf (float v) noexcept
{
    return std::clamp (static_cast<int> (2.9f * unitValue (v)), 0, 2);
}

// The two-integrator filter with damping q: -band is its band-pass, -low its low-pass.
inline void runFilter (float c, float q, float& band, float& low, float x) noexcept
{
    const float h = x + low + q * band;
    band -= c * h;
    low += c * band;
}
} // namespace

MorFX_Mod_L_R::MorFX_Mod_L_R()
    : MorFX (withTexts (readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth },
                                             { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
                                             "Modulate L->R",
                                             { nullptr, nullptr, "Mode", "Smooth", "Drive", "Thru" } },
                                           { 4 }),
                        { { modeIndex, &modeText }, { thruIndex, &thruText } }))
{
    applyStoredParameters();
    modeInUse = mode;
}

void MorFX_Mod_L_R::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (rate * 0.5f);
    bandCounter = 0;
    z = 0.0f;
    for (auto& band : bands)
        band = Band {};
    // The band filters' coefficient: about 5 kHz for the top band; held at 1, where the filter stays stable,
    // at low rates.
    bandCoefficient = std::min (32000.0f / rate, 1.0f);
    preCoefficient = 0.805f * bandCoefficient;
    modeDip.setRate (rate);
}

void MorFX_Mod_L_R::afterRate()
{
    modeInUse = mode;
}

void MorFX_Mod_L_R::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: mix = v; break;
        case modeIndex: mode = modeOf (v); break;
        case smoothIndex:
        {
            const float b = 1.0f - v;
            ringCoefficient = 1.0f - std::exp (-(200000.0f * b * b * b + 200.0f) / sampleRate);
            attack = 1.0f - std::exp (-(600.0f * b * b + 2.0f) / sampleRate);
            envelopeCoefficient = 1.0f - std::exp (-std::exp (8.0f * b + 0.6f) / sampleRate);
            break;
        }
        case driveIndex: drive = std::exp (4.6052f * v); break;
        case thruIndex: thru = thruOf (v); break;
        default: break;
    }
}

float MorFX_Mod_L_R::vocoderSample (float left, float right) noexcept
{
    bandCounter = bandCounter <= 0 ? 127 : bandCounter - 1;
    float x = left, y = right;
    for (int k = 0; k < bandCount; ++k)
    {
        // Band k runs every 2^k frames: when the k lowest bits of the counter are all set.
        const int mask = (1 << k) - 1;
        if (k > 0 && (bandCounter & mask) != mask)
            break;
        auto& b = bands[k];
        runFilter (preCoefficient, 0.2f, b.modulatorPre.band, b.modulatorPre.low, x);
        runFilter (bandCoefficient, 0.2f, b.modulatorBand.band, b.modulatorBand.low, b.modulatorPre.low);
        runFilter (preCoefficient, 0.2f, b.carrierPre.band, b.carrierPre.low, y);
        runFilter (bandCoefficient, 0.2f, b.carrierBand.band, b.carrierBand.low, b.carrierPre.low);
        x = b.modulatorBand.low;
        y = b.carrierBand.low;
        b.envelope += (std::fabs (b.modulatorBand.band) - b.envelope) * envelopeCoefficient;
        const float below = k + 1 < bandCount ? bands[k + 1].output.low : 0.0f;
        const float value = b.envelope * b.carrierBand.band - 0.5f * below;
        runFilter (preCoefficient, 1.0f, b.output.band, b.output.low, value + b.previousValue);
        b.previousValue = value;
    }
    const float wet = 0.5f * driveNow.value * bands[0].envelope * (right - z)
                      + 0.03f * mixNow.value * driveNow.value * bands[0].output.low;
    z = right;
    return wet;
}

void MorFX_Mod_L_R::switchMode() noexcept
{
    if (mode == modeInUse)
        return;
    if (mode == vocoderMode)
        for (auto& band : bands)
            band = Band {};
    modeInUse = mode;
    z = 0.0f;
}

void MorFX_Mod_L_R::render (float* frames, int count, double, bool*)
{
    if (blockSettles)
    {
        switchMode();
        modeDip.reset();
    }
    // Mix and Drive ramp over the block, so that a step of either does not click.
    followTargets (blockSettles, count, { { &dry, 1.0f - mix * mix }, { &mixNow, mix }, { &driveNow, drive } }, {});

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        // A new mode: the wet signal fades out, the mode changes (and its follower starts afresh), and the wet
        // signal fades in.
        bool switchNow = false;
        const float dip = modeDip.next (mode != modeInUse, switchNow);
        if (switchNow)
            switchMode();
        float wet = 0.0f;
        switch (modeInUse)
        {
            case ringMode:
                z += (l + 1.0e-8f - z) * ringCoefficient;
                wet = z * mixNow.value * driveNow.value * r;
                break;
            case envelopeMode:
            {
                const float a = std::fabs (l);
                z += (a - z) * (a > z ? attack : 0.1f * attack);
                wet = z * mixNow.value * driveNow.value * r;
                break;
            }
            case duckMode:
            {
                float u = 2.0f - std::fabs (l * driveNow.value);
                u = u < 0.0f ? 0.0f : u * u;
                z += (u - z) * (u > z ? attack : 0.1f * attack);
                wet = z * mixNow.value * r;
                break;
            }
            default: wet = vocoderSample (l, r); break;
        }
        // At full drive the product of two full-scale inputs would reach +40 dB: the wet signal is held to
        // +12 dBFS, so that no setting blasts the bus.
        wet = dip * std::clamp (wet, -wetBound, wetBound);
        const float dryLeft = thru == 2 ? r : l;
        const float dryRight = thru == 0 ? l : r;
        frame[0] = dry.value * dryLeft + wet;
        frame[1] = dry.value * dryRight + wet;
        dry.advance();
        mixNow.advance();
        driveNow.advance();
    }
}

void MorFX_Mod_L_R::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        // The mode and thru last set, whatever value is asked about.
        case modeIndex: copyText (text, capacity, modulateModeNames[modeOf (storedValue (modeIndex))]); break;
        case thruIndex: copyText (text, capacity, thruNames[thruOf (storedValue (thruIndex))]); break;
        case driveIndex: writeText (text, capacity, "%+.1f dB", 40.0 * static_cast<double> (v) - 20.0); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
