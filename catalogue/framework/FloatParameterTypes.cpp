/*
 * Converts between a normalised position of 0..1 and the plain value a user sees, for several
 * curve shapes. In each type toPlain applies the curve, parseText reads typed text and applies the
 * inverse, and the display and unit methods format the result of toPlain. The two directions must
 * be changed together, or a value typed in will read back as another one. The number and unit
 * methods likewise repeat the same decisions, so that their two texts agree.
 */
#include "catalogue/framework/FloatParameterTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Halden::T4M
{
namespace
{
const char* const metricPrefixes[] { "p", "n", "u", "m", "", "k", "M", "G", "T" };
constexpr int noPrefix = 4;

// Brings a value into 1..999.5 by steps of 1000, at most as far as the prefixes reach ("p" to "T"),
// so that 0 and infinities end too. prefix is the index into metricPrefixes.
double scaleToPrefix (double plain, int& prefix)
{
    prefix = noPrefix;

    // 0.02 becomes 20 with "m", and 12500 becomes 12.5 with "k" in the loop below. NaN fails both
    // comparisons and comes back unscaled.
    while (plain < 0.9995 && prefix > 0)
    {
        plain *= 1000.0;
        --prefix;
    }

    while (plain > 999.5 && prefix < 8)
    {
        plain *= 0.001;
        ++prefix;
    }

    return plain;
}

// Three significant digits: "%.0f" from 99.95, "%.1f" from 9.995, else "%.2f".
void formatThreeDigits (char* out, double value)
{
    formatParameterText (out, value >= 99.95 ? "%.0f" : value >= 9.995 ? "%.1f" : "%.2f", value);
}
} // namespace

//==============================================================================
float qdParameterTypeSquared::parseText (const char* text, float current) const
{
    const float v = clampToRange (readPlainOrCurrent (text, current));
    // Inverse of the square in toPlain: in a range of 0..100, 25 gives 0.5. Equal ends would
    // divide by zero, so they give 0.
    return min == max ? 0.0f : std::sqrt ((v - min) / (max - min));
}

float qdParameterTypeSquared::toPlain (float n) const
{
    return (max - min) * n * n + min;
}

//==============================================================================
float qdParameterTypeBiSquared::parseText (const char* text, float current) const
{
    const float v = readPlainOrCurrent (text, current);

    if (max == 0.0f)
        return 0.5f;

    // Works on the magnitude and restores the sign afterwards. With max 100, -25 gives a root of
    // 0.5, negated to -0.5, and so position 0.25.
    const float r = std::fabs (v) / max;
    float c = r > 1.0f ? 1.0f : std::sqrt (r);
    if (v < 0.0f)
        c = -c;
    return 0.5f + 0.5f * c;
}

float qdParameterTypeBiSquared::toPlain (float n) const
{
    const float y = 2.0f * n - 1.0f;
    const float plain = y * y * max;
    // Squaring loses the side of the centre, so the sign is put back here.
    return y < 0.0f ? -plain : plain;
}

//==============================================================================
float qdParameterTypePower::parseText (const char* text, float current) const
{
    const float v = clampToRange (readPlainOrCurrent (text, current));
    return min == max ? 0.0f : std::pow ((v - min) / (max - min), 1.0f / exponent);
}

float qdParameterTypePower::toPlain (float n) const
{
    return std::pow (n, exponent) * (max - min) + min;
}

//==============================================================================
void qdParameterTypedB::getDisplayText (char* out, float n) const
{
    const float plain = toPlain (n);

    // Position 0 yields -200 from toPlain, so with a min above that it shows the substitute text
    // instead of a number.
    if (plain < min)
    {
        formatParameterText (out, "%s", belowMinText != nullptr ? belowMinText : "");
        return;
    }

    formatParameterText (out, format != nullptr ? format : "%.2f", (double) plain);
    stripZeroSign (out);
}

float qdParameterTypedB::parseText (const char* text, float current) const
{
    return fromPlain (readPlainOrCurrent (text, current));
}

float qdParameterTypedB::toPlain (float n) const
{
    // The logarithm of 0 would be minus infinity; -200 stands for silence instead.
    if (n < 1.0e-20f)
        return -200.0f;
    // Squaring n makes this 40 x log10 (n), so half way lies about 12 dB below max.
    return 20.0f * std::log10 (n * n) + max;
}

float qdParameterTypedB::fromPlain (float plain) const
{
    if (plain < min)
        return 0.0f;
    // 0.025 is 1 / 40, matching the squared law of toPlain. With max 6, -34 dB is 40 below the top
    // and gives 0.1.
    return std::pow (10.0f, (std::min (plain, max) - max) * 0.025f);
}

float qdParameterTypeLin_dB::parseText (const char* text, float current) const
{
    const float v = readPlainOrCurrent (text, current);

    if (v < min)
        return 0.0f;
    // 0.05 is 1 / 20, because here n is not squared: 20 dB below max gives 0.1.
    return std::pow (10.0f, (std::min (v, max) - max) * 0.05f);
}

float qdParameterTypeLin_dB::toPlain (float n) const
{
    if (n < 1.0e-20f)
        return -200.0f;
    return 20.0f * std::log10 (n) + max;
}

//==============================================================================
void qdParameterTypePan::getDisplayText (char* out, float n) const
{
    // For this type format holds the letters for left, centre and right, not a printf format;
    // fewer than three characters fall back to "LCR".
    const char* letters = format != nullptr && std::strlen (format) >= 3 ? format : "LCR";
    // The added 0.5 makes the truncation below round to nearest. With max 100, n = 0.25 gives 25.5
    // and shows "L 25"; n = 0.5 gives 0 and shows "<C>".
    const float distance = std::fabs (n - 0.5f) * max + 0.5f;
    const int a = std::isnan (distance) ? 0 : (int) std::clamp (distance, -1.0e6f, 1.0e6f);

    if (a != 0)
        formatParameterText (out, "%.1s %d", n > 0.5f ? letters + 2 : letters, a);
    else
        formatParameterText (out, "<%.1s>", letters + 1);
}

float qdParameterTypePan::parseText (const char* text, float) const
{
    if (text == nullptr)
        return 0.5f;

    while (*text == ' ' || *text == '\t')
        ++text;

    if (*text == 0)
        return 0.5f;

    const char* letters = format != nullptr && std::strlen (format) >= 3 ? format : "LCR";
    const bool left = std::tolower ((unsigned char) *text) == std::tolower ((unsigned char) letters[0]) || *text == '-';

    float v = 0.0f;
    // Reading starts after the side letter; when no number follows, as in "C", the distance is 0
    // and the result is the centre.
    if (! readFloat (text + 1, v) || v < 0.0f)
        v = 0.0f;

    // Half of max is the furthest distance to either side, so n cannot pass 1. With max 100, "L
    // 25" gives 0.75, mirrored to 0.25.
    v = std::min (v, max / 2.0f);
    const float n = max == 0.0f ? 0.5f : v / max + 0.5f;
    return left ? 1.0f - n : n;
}

//==============================================================================
qdParameterTypeExp::qdParameterTypeExp (float minimum, float maximum, const char* unitText, const char* formatText)
    : qdParameterTypeFloat (formatText, unitText, minimum, maximum), logRatio (std::log (maximum / minimum))
{
}

void qdParameterTypeExp::getDisplayText (char* out, float n) const
{
    const float plain = toPlain (n);

    // An explicit format switches off prefix scaling. getUnitText tests the same condition, so an
    // unscaled number never gets a prefix.
    if (format != nullptr)
    {
        formatParameterText (out, format, (double) plain);
        return;
    }

    int prefix = noPrefix;
    formatThreeDigits (out, scaleToPrefix (plain, prefix));
}

void qdParameterTypeExp::getUnitText (char* out, float n) const
{
    const char* unitText = unit != nullptr ? unit : "";

    if (format != nullptr)
    {
        formatParameterText (out, "%s", unitText);
        return;
    }

    int prefix = noPrefix;
    // Repeats the scaling of getDisplayText just for its prefix: 1500 with unit "Hz" shows as
    // "1.50" and "kHz".
    scaleToPrefix (toPlain (n), prefix);
    formatParameterText (out, "%s%s", metricPrefixes[prefix], unitText);
}

double qdParameterTypeExp::readEngineeringNumber (const char* text)
{
    double value = 0.0;
    // Also the weight of the next decimal digit once a separator or suffix has been read.
    double fractionScale = 0.0; // 0 while reading the integer part
    int exponent = 0;

    for (; *text != 0; ++text)
    {
        const char c = *text;

        if (c >= '0' && c <= '9')
        {
            if (fractionScale == 0.0)
            {
                value = value * 10.0 + (c - '0');
            }
            else
            {
                value += (c - '0') * fractionScale;
                fractionScale *= 0.1;
            }
            continue;
        }

        int suffix = 0;
        switch (c)
        {
            case '.':
            case ',': suffix = 0; break;
            case 'k': suffix = 3; break;
            case 'M': suffix = 6; break;
            case 'G': suffix = 9; break;
            case 'T': suffix = 12; break;
            case 'p': suffix = -12; break;
            case 'n': suffix = -9; break;
            case 'u': suffix = -6; break;
            case 'm': suffix = -3; break;
            // Skips the lines after the switch, so a blank does not start the fraction and "1 000"
            // reads as 1000. A minus sign is ignored too.
            default: continue; // blanks, control and other characters are ignored
        }

        exponent += suffix;
        // A suffix also acts as the decimal point: "4k7" reads as 4.7 with exponent 3, giving
        // 4700.
        fractionScale = 0.1;
    }

    return value * std::pow (10.0, exponent);
}

float qdParameterTypeExp::parseText (const char* text, float current) const
{
    if (text == nullptr)
        return current;

    auto v = (float) readEngineeringNumber (text);

    // The logarithm below needs a positive number; written as a negation, the test also turns NaN
    // away.
    if (! (v > 0.0f))
        return current;

    // A number below the range is retried in thousandths, one above it in thousands; a range stored high..low
    // has its ends swapped for the test.
    const float low = std::fmin (min, max);
    const float high = std::fmax (min, max);
    // In a range of 20..20000, a typed "2" becomes 2000 and "50000" becomes 50.
    if (v < low)
        v *= 1000.0f;
    else if (v > high)
        v *= 0.001f;

    v = clampToRange (v);
    return logRatio == 0.0f ? 0.0f : std::log (v / min) / logRatio;
}

float qdParameterTypeExp::toPlain (float n) const
{
    // Equal steps of n multiply the value by equal factors: 20..20000 gives about 632 at n = 0.5.
    return min * std::exp (n * logRatio);
}

//==============================================================================
qdParameterTypeVariableExp::qdParameterTypeVariableExp (float minimum, float maximum, float curveAmount,
                                                        const char* unitText, const char* formatText)
    : qdParameterTypeFloat (formatText != nullptr ? formatText : "%.2f", unitText, minimum, maximum),
      scale (curveAmount != 0.0f ? (maximum - minimum) / (std::exp (curveAmount) - 1.0f) : 0.0f),
      linear (curveAmount != 0.0f ? 0.0f : maximum - minimum),
      curve (curveAmount)
{
}

void qdParameterTypeVariableExp::getDisplayText (char* out, float n) const
{
    formatParameterText (out, format, (double) toPlain (n));
}

float qdParameterTypeVariableExp::parseText (const char* text, float) const
{
    float v = 0.0f;

    // Unlike the other types, unreadable text gives 0 here and does not keep the current position.
    if (! readFloat (text, v) || ! std::isfinite (v))
        return 0.0f;

    // Typed text beyond the range ("inf", 1e30) gives the nearest end, never a value outside 0..1.
    const auto normalised = [this, v]() -> float
    {
        // A scale of 0 marks the straight-line case, chosen by a curve amount of 0.
        if (scale == 0.0f)
            return linear == 0.0f ? 0.0f : (v - min) / linear;

        // Undoes toPlain step by step. At or below 0 there is no logarithm, which means the value
        // lies beyond the low end.
        const float b = (v - min) / scale + 1.0f;
        return b <= 0.0f ? 0.0f : std::log (b) / curve;
    }();
    return std::isfinite (normalised) ? std::clamp (normalised, 0.0f, 1.0f) : 0.0f;
}

float qdParameterTypeVariableExp::toPlain (float n) const
{
    // One of scale and linear is 0, so this single formula serves both shapes. For 0..100 with
    // curve 2, scale is about 15.65 and n = 0.5 gives about 26.9.
    return (std::exp (n * curve) - 1.0f) * scale + min + n * linear;
}

//==============================================================================
qdParameterTypeSec::qdParameterTypeSec (float minimum, float maximum)
    : qdParameterTypeFloat (nullptr, nullptr, minimum, maximum), logRatio (0.0f), linearScale (0.0f)
{
    if (min > 0.0f)
    {
        logRatio = std::log (max / min);
    }
    else
    {
        // Without a positive minimum, the lowest 2 % of travel is a straight line from 0 to max /
        // 1000, and the rest rises exponentially by a factor of 1000. With max 10 both parts meet
        // at 0.01 for n = 0.02.
        linearScale = max * 0.001f / 0.02f;
        logRatio = std::log (1000.0f) / 0.98f;
        // From here on min is the exponential part extended back to n = 0, about 0.00868 for max
        // 10, and not the minimum passed in.
        min = max * std::exp (-logRatio);
    }
}

void qdParameterTypeSec::getDisplayText (char* out, float n) const
{
    const float plain = toPlain (n);

    if (format != nullptr)
    {
        formatParameterText (out, format, (double) plain);
        return;
    }

    // The plain value is in seconds. getUnitText uses the same limit, so 0.25 shows as "250" with
    // "ms"; both must change together.
    if (plain < 0.995f)
    {
        formatParameterText (out, "%.0f", (double) plain * 1000.0);
        return;
    }

    double seconds = plain;
    for (int i = 0; i < 4 && seconds > 999.5; ++i)
        seconds *= 0.001;

    formatThreeDigits (out, seconds);
}

void qdParameterTypeSec::getUnitText (char* out, float n) const
{
    formatParameterText (out, "%s", toPlain (n) < 0.995f ? "ms" : "s");
}

float qdParameterTypeSec::parseText (const char* text, float current) const
{
    float v = readPlainOrCurrent (text, current);

    // An "m" anywhere in the text means thousandths, so "250 ms" becomes 0.25.
    if (text != nullptr && std::strchr (text, 'm') != nullptr)
        v *= 0.001f;

    if (v <= 0.0f)
        return 0.0f;

    // Values under the joint belong to the straight line, which the logarithm below does not
    // describe: with max 10, 0.005 / 0.5 gives 0.01. With a positive minimum linearScale is 0 and
    // this never applies.
    if (v < linearScale * 0.02f)
        return v / linearScale;

    v = clampToRange (v);
    return logRatio == 0.0f ? 0.0f : std::log (v / min) / logRatio;
}

float qdParameterTypeSec::toPlain (float n) const
{
    // linearScale is positive just when the constructor set up the straight part, so other ranges
    // are exponential down to n = 0.
    if (n < 0.02f && linearScale > 0.0f)
        return linearScale * n;
    return min * std::exp (n * logRatio);
}
} // namespace Halden::T4M
