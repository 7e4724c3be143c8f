/*
 * Converts between a control's normalised position, the plain value it stands for and the text
 * shown to the user, for parameters whose scale is curved or has special end values. The types
 * build on qdParameterTypeFloat and override just the conversions in which they differ from it. A
 * mapping and its inverse are written out separately, so a changed constant in toPlain, ratioOf or
 * a display formula needs the matching change in the parser. Parsers hand back the caller's
 * current position when no number can be read, and pass computed results through
 * limitedNormalised.
 */
#include "catalogue/framework/CurveParameterTypes.h"

#include "dsp/common/ClassicLocale.h"
#include "catalogue/framework/ParameterTypeSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Halden::T4M
{
using specialisedTypeSupport::limitedNormalised;

namespace
{
// The normalised value of a typed number: current when none can be read, 0 below min, 1 above max,
// else inverse (v) limited to 0..1 (0 where inverse has its pole).
template <typename Inverse>
float parseThroughInverse (const char* text, float current, float min, float max, float pole, Inverse inverse)
{
    float v = 0.0f;
    // sscanf follows the locale's decimal separator; with a comma locale, "1.5" would be read as
    // 1.
    const ScopedClassicLocale classic;

    // "%f" also accepts "nan", which would slip past both range comparisons below.
    if (text == nullptr || std::sscanf (text, "%f", &v) != 1 || std::isnan (v))
        return current;
    // The limits are plain values, tested before the inverse runs, so typed infinities end here
    // too when min and max are finite.
    if (v < min)
        return 0.0f;
    if (v > max)
        return 1.0f;
    return v == pole ? 0.0f : limitedNormalised (inverse (v), current);
}
} // namespace

//==============================================================================
void qdParameterTypeDelayRatio::getDisplayText (char* out, float n) const
{
    // The larger side is always written as 100: n = 0.3 shows "80:100", n = 0.8 shows "100:70".
    if (n > 0.5f)
        formatParameterText (out, "100:%.0f", 150.0 - 100.0 * (double) n);
    else
        formatParameterText (out, "%.0f:100", 100.0 * (double) n + 50.0);
}

float qdParameterTypeDelayRatio::parseText (const char* text, float current) const
{
    // The presets stand in for a missing second number: "80" alone reads as 80:100 and gives 0.3.
    float a = 100.0f;
    float b = 100.0f;
    const ScopedClassicLocale classic;

    if (text == nullptr || std::sscanf (text, "%f:%f", &a, &b) < 1 || std::isnan (a) || std::isnan (b))
        return current;

    // Inverts the two display branches: "100:70" gives 1.5 - 0.7 = 0.8. The 0.1 tests keep the
    // divisor away from zero.
    float result = a;
    if (a >= b && a > 0.1f)
        result = 1.5f - b / a;
    else if (a < b && b > 0.1f)
        result = a / b - 0.5f;

    return limitedNormalised (result, current);
}

//==============================================================================
qdParameterTypeLfoRate::qdParameterTypeLfoRate (float minimum, float maximum, const char* unitText)
    : qdParameterTypeLfoRate ("%.2f", unitText, minimum, maximum, (1.0f - minimum) * 2.0f,
                              (maximum - (2.0f - minimum)) * 8.0f)
{
}

qdParameterTypeLfoRate::qdParameterTypeLfoRate (const char* formatText, const char* unitText, float minimum,
                                                float maximum, float slope, float curve)
    : qdParameterTypeFloat (formatText, unitText, minimum, maximum), slopeBelow (slope), curveAbove (curve)
{
}

// Both halves have slope slopeBelow at the centre, so they join without a kink. With min 0.1 and
// max 10 the derived slopes are 1.8 and 64.8, and n = 1 gives (64.8 x 0.25 + 1.8) x 0.5 + 1 = 10.
float qdParameterTypeLfoRate::toPlain (float n) const
{
    const float y = n - 0.5f;

    if (y < 0.0f)
        return slopeBelow * y + 1.0f;
    return (curveAbove * y * y + slopeBelow) * y + 1.0f;
}

void qdParameterTypeLfoRate::getDisplayText (char* out, float n) const
{
    const float plain = toPlain (n);
    // One decimal is enough near 10 and above: 9.97 shows as "10.0". The constructor's format text
    // is not used here.
    formatParameterText (out, plain < 9.95f ? "%.2f" : "%.1f", (double) plain);
}

float qdParameterTypeLfoRate::parseText (const char* text, float current) const
{
    const float v = readPlainOrCurrent (text, current);

    // Below the centre the line is inverted directly; a zero slope (min = 1) has no inverse and
    // gives the bottom.
    if (v < 1.0f)
        return slopeBelow == 0.0f ? 0.0f : std::max (0.0f, (v - 1.0f) / slopeBelow + 0.5f);

    if (v > max)
        return 1.0f;

    // Four Newton steps on the cubic above the centre.
    float y = 0.25f;
    // Starts midway through the upper half, where y runs from 0 to 0.5. With min 0.1 and max 10, a
    // typed 10 moves y through 0.79, 0.59 and 0.51 to about 0.50.
    for (int i = 0; i < 4; ++i)
    {
        const float slope = 3.0f * curveAbove * y * y + slopeBelow;
        // A flat tangent would divide by zero.
        if (slope == 0.0f)
            break;
        y -= (curveAbove * y * y * y + slopeBelow * y + 1.0f - v) / slope;
    }

    return limitedNormalised (y + 0.5f, current);
}

//==============================================================================
void qdParameterTypeLimThresh::getDisplayText (char* out, float n) const
{
    if (n < 0.99f)
        qdParameterTypeFloat::getDisplayText (out, n);
    else
        formatParameterText (out, "%s", "Off");
}

void qdParameterTypeLimThresh::getUnitText (char* out, float n) const
{
    // "Off" carries no unit. The 0.99 threshold must match the one in getDisplayText and toPlain.
    if (n < 0.99f)
        qdParameterTypeFloat::getUnitText (out, n);
    else
        out[0] = 0;
}

float qdParameterTypeLimThresh::toPlain (float n) const
{
    // The travel below 0.99 spans the whole range, with 0 dB at n = 0.495; 100 lies far outside it
    // and represents "Off".
    return n < 0.99f ? n / 0.99f * 24.0f - 12.0f : 100.0f;
}

//==============================================================================
namespace Gain
{
void qdParameterTypeMixerFader::getDisplayText (char* out, float n) const
{
    if (n < 0.001f)
        formatParameterText (out, "%s", "-inf");
    else
        qdParameterTypeFloat::getDisplayText (out, n);
}
} // namespace Gain

namespace DigitalDistortion
{
float qdParameterTypeBits::toPlain (float n) const
{
    // The segments meet at 9 and 3 bits, so the middle 80 % of the travel covers 9 down to 3; n =
    // 0.5 gives 6.
    if (n < 0.1f)
        return 16.0f - n / 0.1f * 7.0f;
    if (n < 0.9f)
        return 9.0f - (n - 0.1f) / 0.8f * 6.0f;
    return 3.0f - (n - 0.9f) / 0.1f;
}
} // namespace DigitalDistortion

//==============================================================================
namespace Compressor
{
float qdParameterTypeCompressorRatio::ratioOf (float n)
{
    // The factor 0.99 keeps the divisor at 0.01 or more for n up to 1, so the ratio runs from 1 to
    // 100.
    return 1.0f / (1.0f - 0.99f * n);
}

void qdParameterTypeCompressorRatio::getDisplayText (char* out, float n) const
{
    const float r = ratioOf (n);
    // At n = 0.906 the ratio is about 9.7, which already rounds to 10 without decimals.
    formatParameterText (out, n > 0.906f ? "%.0f:1" : (format != nullptr ? format : "%.2f"), (double) r);
}

float qdParameterTypeCompressorRatio::parseRatio (const char* text, float current) const
{
    // 1.010101 is 1 / 0.99, undoing ratioOf: a typed 4 gives 0.75 x 1.010101 = 0.758. Reading
    // stops at the colon, so "20:1" counts as 20.
    return parseThroughInverse (text, current, min, max, 0.0f, [] (float v) { return (1.0f - 1.0f / v) * 1.010101f; });
}

float qdParameterTypeCompressorRatio::parseText (const char* text, float current) const
{
    return parseRatio (text, current);
}
} // namespace Compressor

namespace Dyn3Compressor
{
void qdParameterTypeRatioDyn3::getDisplayText (char* out, float n) const
{
    formatParameterText (out, format != nullptr ? format : "%.2f", (double) ratioOf (n));
}
} // namespace Dyn3Compressor

namespace Expander
{
void qdParameterTypeExpanderRatio::getDisplayText (char* out, float n) const
{
    const float r = ratioOf (n);
    formatParameterText (out, n > 0.906f ? "1:%.0f" : (format != nullptr ? format : "%.2f"), (double) r);
}

float qdParameterTypeExpanderRatio::parseText (const char* text, float current) const
{
    // Without the skip, "1:20" would be read as ratio 1.
    if (text != nullptr && std::strncmp (text, "1:", 2) == 0)
        text += 2;
    return parseRatio (text, current);
}
} // namespace Expander

//==============================================================================
namespace StereoReverb
{
void qdParameterTypeW2RevT::getDisplayText (char* out, float n) const
{
    // Also keeps n = 1 away from the division by zero below; at 0.99 the time is already 144.
    if (n > 0.99f)
        formatParameterText (out, "%s", "+inf");
    else
        formatParameterText (out, format != nullptr ? format : "%.2f", ((double) n + 0.45) / (1.0 - (double) n));
}

float qdParameterTypeW2RevT::parseText (const char* text, float current) const
{
    // Solves v (1 - n) = n + 0.45 for n: a typed 2 gives 1.55 / 3 = 0.517.
    return parseThroughInverse (text, current, min, max, -1.0f, [] (float v) { return (v - 0.45f) / (v + 1.0f); });
}
} // namespace StereoReverb

namespace ThreeBandEQ
{
void qdParameterTypeQ::getDisplayText (char* out, float n) const
{
    // Runs from 0.5 at n = 0 to 10 at n = 1, the divisor never falling below 0.1 in that range.
    formatParameterText (out, format != nullptr ? format : "%.2f", 1.0 / (2.0 - 1.9 * (double) n));
}

float qdParameterTypeQ::parseText (const char* text, float current) const
{
    return parseThroughInverse (text, current, min, max, 0.0f, [] (float v) { return (2.0f - 1.0f / v) / 1.9f; });
}
} // namespace ThreeBandEQ

//==============================================================================
namespace AnimatedReverb
{
qdParameterTypeCompAttack::qdParameterTypeCompAttack (const char* formatText, const char* unitText, float minimum,
                                                      float maximum, float baseSeconds, float topValue, float ratio)
    : qdParameterTypeFloat (formatText, unitText, minimum, maximum), base (baseSeconds), top (topValue), logRatio (ratio)
{
}

float qdParameterTypeCompAttack::toPlain (float n) const
{
    // Equal steps of n multiply the time by equal factors, starting from base itself at n = 0; the
    // factor 1000 turns seconds into milliseconds.
    return std::exp (logRatio * 0.82525f * n) * base * 1000.0f;
}

float qdParameterTypeCompRelease::toPlain (float n) const
{
    // Unlike the attack, n = 0 does not give base: with logRatio 4 and base 0.001 the release runs
    // from about 3.8 to 24.5 ms.
    return std::exp ((0.4658f * n + 0.3335f) * logRatio) * base * 1000.0f;
}
} // namespace AnimatedReverb
} // namespace Halden::T4M
