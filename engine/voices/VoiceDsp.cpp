/*
 * Supplies the arithmetic for the voices' filter choice, clipper, peaking EQ, velocity-dependent
 * envelope peaks and legato crossfade, with no mutable state of its own. For the clipper, the knee
 * must be set before the drive, because the drive gain of the negative half reads the symmetry
 * stored with the knee. The fade-out and glide curves share one table interpolation, and the
 * inverse fade searches the same table, so a level can be recovered from a gain.
 */
#include "engine/voices/VoiceDsp.h"

#include <algorithm>
#include <cmath>

namespace voice_dsp
{
namespace
{
// Indexed by the filter type, so the order of the rows matters. "Off" mirrors a zero state and
// thus gives twice the input, level with the low-pass outputs' gain of 2.
constexpr FilterTypeRow filterTypes[] = {
    { FilterTypeRow::zero, true, 0.77f, true, false }, // "Off"
    { FilterTypeRow::low2, false, 0.77f, true, true }, // "Low 24"
    { FilterTypeRow::low1, false, 0.77f, true, false }, // "Low 12"
    { FilterTypeRow::band2, false, 0.77f, true, true }, // "Band 18"
    { FilterTypeRow::band1, false, 0.77f, true, false }, // "Band 12"
    { FilterTypeRow::high1, false, 0.3f, true, false }, // "High 12"
    { FilterTypeRow::band1, true, 0.5f, true, false }, // "Peak EQ"
    { FilterTypeRow::high1, true, 0.5f, true, false }, // "Presence"
    { FilterTypeRow::low1, false, 0.77f, false, false }, // "Damper"
};

// The gain doubles with every tenth of the level, except in the first segment, which runs straight
// down to 0 so that the fade ends in silence.
constexpr float fadeCurve[11] = { 0.0f,    0.001953125f, 0.00390625f, 0.0078125f, 0.015625f, 0.03125f,
                                  0.0625f, 0.125f,       0.25f,       0.5f,       1.0f };
constexpr float glideCurve[11] = { 0.0f, 0.01f, 0.08f, 0.17f, 0.3f, 0.5f, 0.7f, 0.83f, 0.92f, 0.99f, 1.0f };

float segmentCurve (const float (&curve)[11], float u) noexcept
{
    u = std::clamp (u, 0.0f, 1.0f);
    // The factor just under 10 keeps u = 1 in segment 9, so curve[i + 1] stays inside the table.
    // For u = 0.25, i is 2 and t is 0.5, halfway between points 2 and 3.
    const int i = std::clamp (static_cast<int> (u * 9.999999f), 0, 9);
    const float t = u * 10.0f - static_cast<float> (i);
    return (1.0f - t) * curve[i] + t * curve[i + 1];
}
} // namespace

const FilterTypeRow& filterTypeRow (int type) noexcept
{
    return filterTypes[type >= 0 && type <= 8 ? type : 0];
}

float clipCurve (const VoiceClipper& c, float x) noexcept
{
    const float g = x >= 0.0f ? c.gainPositive : c.gainNegative;
    const float e = std::fabs (g * x);
    if (e > c.ceiling + c.knee)
        return x >= 0.0f ? c.ceiling : -c.ceiling;
    if (e > c.ceiling - c.knee)
    {
        const float y = (c.q2 * e + c.q1) * e + c.q0;
        return x >= 0.0f ? y : -y;
    }
    return g * x;
}

void setClipKnee (VoiceClipper& c, float knee, float symmetry) noexcept
{
    c.knee = knee;
    c.symmetry = symmetry;
    c.ceiling = 1.0f;
    if (knee > 0.0f)
    {
        // The parabola meets the straight part and the ceiling in both value and slope. Knee 0.2
        // gives q2 = -1.25, q1 = 3, q0 = -0.8: 0.8 maps to 0.8 with slope 1, and 1.2 to 1 with
        // slope 0.
        c.q2 = -0.25f / knee;
        c.q1 = (1.0f / knee + 1.0f) * 0.5f;
        c.q0 = (2.0f - knee - 1.0f / knee) * 0.25f;
    }
    else
    {
        // An empty knee region: the polynomial is never used.
        c.q2 = c.q1 = c.q0 = 0.0f;
    }
}

void setClipDrive (VoiceClipper& c, float drive) noexcept
{
    const float a = std::clamp (drive, 0.0f, 1.0f);
    // Drive 0.5 gives a boost of 12.5 and a positive gain of 13.5. Symmetry 0 leaves the negative
    // half at gain 1.
    const float boost = 50.0f * a * a;
    c.gainPositive = boost + 1.0f;
    c.gainNegative = c.symmetry * boost + 1.0f;
}

float eqFrequencyHz (float frequency) noexcept
{
    return 20.0f + 15980.0f * frequency * frequency;
}

void designPeakingEq (VoiceBiquad& q, float frequency, float gain, float quality, float outputGain,
                      float sampleRate) noexcept
{
    constexpr float twoPi = 6.2831853f;
    // Held below the Nyquist frequency so that low sample rates keep the section stable.
    const float w = std::min (twoPi * eqFrequencyHz (frequency) / sampleRate, 0.98f * 3.14159265f);
    // The root is multiplied into the numerator and divided out of the denominator, so the two
    // together make the full gain at the centre. It must be above zero, as must the quality.
    const float a = std::sqrt (gain);
    const float alpha = std::sin (w) / (2.0f * quality);
    const float cosine = std::cos (w);
    const float n = 1.0f / (1.0f + alpha / a);
    q.b0 = (1.0f + alpha * a) * n * outputGain;
    q.b1 = -2.0f * cosine * n * outputGain;
    q.b2 = (1.0f - alpha * a) * n * outputGain;
    q.a1 = -2.0f * cosine * n;
    q.a2 = (1.0f - alpha / a) * n;
}

float filterEnvelopePeak (float velocity, float sensitivity) noexcept
{
    float v = (velocity + 1.0f) * 0.5f;
    if (sensitivity < 0.0f)
        v = 1.0f - v;
    const float s = std::fabs (sensitivity);
    // Sensitivity 0 gives a peak of 1 at any velocity. Above 1 the added term is zero at both
    // velocity ends and only pulls the middle down: v = 0.5 at sensitivity 2 gives y = 0.25. Both
    // branches give v at sensitivity 1.
    const float y = s <= 1.0f ? (v - 0.5f) * s + 0.5f : v + (v * v - v) * (s - 1.0f);
    return 2.0f * y;
}

float ampEnvelopePeak (int midiVelocity, float sensitivity, float gain) noexcept
{
    float v = static_cast<float> (midiVelocity - 1) / 126.0f;
    if (sensitivity < 0.0f)
        v = 1.0f - v;
    const float s = std::fabs (sensitivity);
    // The two branches meet at sensitivity 1, where both give v + 0.1.
    const float y = s <= 1.0f ? (v - 0.5f) * s + 0.62f - 0.02f * s : (v * v - v) * (s - 1.0f) + v + 0.14f - 0.04f * s;
    return gain * y;
}

float crossfadeFadeOut (float level) noexcept
{
    return segmentCurve (fadeCurve, level);
}

float crossfadeFadeOutInverse (float gain) noexcept
{
    gain = std::clamp (gain, 0.0f, 1.0f);
    int i = 0;
    while (i < 9 && gain > fadeCurve[i + 1])
        ++i;
    // The table rises strictly, so the span is never zero. Gain 0.375 lies halfway through segment
    // 8 and gives 0.85.
    const float span = fadeCurve[i + 1] - fadeCurve[i];
    return (static_cast<float> (i) + (gain - fadeCurve[i]) / span) * 0.1f;
}

float crossfadeGlide (float progress) noexcept
{
    return segmentCurve (glideCurve, progress);
}

int truncate (float x) noexcept
{
    // NaN fails both limit tests below and would otherwise reach the cast, which is undefined for
    // values an int cannot hold.
    if (x != x)
        return 0;
    if (x >= 2.0e9f)
        return 2000000000;
    if (x <= -2.0e9f)
        return -2000000000;
    return static_cast<int> (x);
}
} // namespace voice_dsp
