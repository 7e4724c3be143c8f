/*
 * Turns normalised positions into time text with units, and typed text back into positions. The
 * plain value is milliseconds in the delay namespaces at the top, but seconds in the multi-tap and
 * envelope types, which is why their limits differ by a factor of 1000. Number and unit are
 * written by separate calls. Where a type brings its own toPlain, its parseText is the way back
 * along the displayed curve, so the two have to change together.
 */
#include "catalogue/framework/TimeParameterTypes.h"

#include <algorithm>
#include <cmath>

namespace Halden::T4M
{
namespace
{
// Milliseconds in msFormat below 999.5, else seconds with two decimals.
void showMillisecondsOrSeconds (char* out, double milliseconds, const char* msFormat)
{
    // From 999.5 on, "%.0f" would round up to 1000: 999.4 prints 999, but 999.6 prints 1.00.
    if (milliseconds < 999.5)
        formatParameterText (out, msFormat, milliseconds);
    else
        formatParameterText (out, "%.2f", milliseconds / 1000.0);
}

void writeUnit (char* out, const char* unit)
{
    formatParameterText (out, "%s", unit != nullptr ? unit : "");
}
} // namespace

//==============================================================================
namespace Delay
{
void qdParameterTypeDelayTime::getDisplayText (char* out, float n) const
{
    showMillisecondsOrSeconds (out, toPlain (n), "%.0f");
}

void qdParameterTypeDelayTime::getUnitText (char* out, float n) const
{
    writeUnit (out, n < 0.5f ? unit : "s");
}
} // namespace Delay

namespace ProDelay
{
void ParameterInfo_PD_DelayTime::getDisplayText (char* out, float n) const
{
    showMillisecondsOrSeconds (out, toPlain (n), "%.1f");
}
} // namespace ProDelay

namespace ThermionDelay
{
void ParameterInfoDelayTime::getDisplayText (char* out, float n) const
{
    const double a = toPlain (n) / 2.0;

    // A half time below 1.5, zero included, prints 1; "%.0f" alone would show 0 for 0.4 ms.
    if (a < 1.5)
        formatParameterText (out, "%.0f", 1.01);
    else
        showMillisecondsOrSeconds (out, a, "%.0f");
}

void ParameterInfoDelayTime::getUnitText (char* out, float n) const
{
    writeUnit (out, toPlain (n) / 2.0f < 999.5f ? unit : "s");
}
} // namespace ThermionDelay

//==============================================================================
namespace MultiTapDelay
{
qdParameterTypeDelay::qdParameterTypeDelay (const char* formatText, const char* unitText, float minimum, float maximum,
                                            bool syncMode, bool squaredMode)
    : qdParameterTypeDelay (formatText, unitText, minimum, maximum, syncMode, squaredMode, " ms", " s")
{
}

// Both unit texts are kept as bare pointers, so they must outlive the object; the constructors
// here pass literals.
qdParameterTypeDelay::qdParameterTypeDelay (const char* formatText, const char* unitText, float minimum, float maximum,
                                            bool syncMode, bool squaredMode, const char* msText, const char* sText)
    : qdParameterTypeFloat (formatText, unitText, minimum, maximum),
      sync (syncMode),
      squared (squaredMode),
      millisecondsText (msText),
      secondsText (sText)
{
}

float qdParameterTypeDelay::toPlain (float n) const
{
    const float t = max * n;
    return squared ? t * n : t;
}

void qdParameterTypeDelay::getDisplayText (char* out, float n) const
{
    // Sync counts stay linear even when squared is set, so toPlain is bypassed: with max 16, n =
    // 0.5 shows 8.00.
    if (sync)
    {
        formatParameterText (out, "%.2f", (double) max * (double) n);
        return;
    }

    const float t = toPlain (n);
    if (t < 0.9995f)
        formatParameterText (out, "%.0f", (double) t * 1000.0);
    else
        formatParameterText (out, "%.2f", (double) t);
}

void qdParameterTypeDelay::getUnitText (char* out, float n) const
{
    writeUnit (out, sync ? "/16th" : toPlain (n) < 0.9995f ? millisecondsText : secondsText);
}

float qdParameterTypeDelay::parseText (const char* text, float current) const
{
    float v = readPlainOrCurrent (text, current);

    if (v < 0.0f)
        v = max < 0.0f ? max : 0.0f;
    if (v > max)
        v = std::min (v * 0.001f, max); // a number beyond the range counts milliseconds

    // Equal limits would divide by zero. With max 2, min 0 and squared set, a typed 500 has become
    // 0.5, its share is 0.25 and the root 0.5; toPlain gives 2 x 0.5 x 0.5 = 0.5 s again.
    const float d = max == min ? 0.0f : std::clamp ((v - min) / (max - min), 0.0f, 1.0f);
    return sync || ! squared ? d : std::sqrt (d);
}
} // namespace MultiTapDelay

namespace MultiTapSurround
{
qdParameterTypeDelay::qdParameterTypeDelay (const char* formatText, const char* unitText, float minimum, float maximum,
                                            bool syncMode, bool squaredMode)
    : MultiTapDelay::qdParameterTypeDelay (formatText, unitText, minimum, maximum, syncMode, squaredMode, "ms", "s")
{
}
} // namespace MultiTapSurround

//==============================================================================
float T4EnvelopeTime::toPlain (float n) const
{
    if (n < 0.5f)
        return 0.04f * max * n * n;

    // The halves meet at max / 100, since exp (-4.60517) is 0.01. At n = 1 the exponent is 3.10517
    // + 1.5 - 4.60517 = 0, which gives max.
    const float b = n - 0.5f;
    return max * std::exp (12.42068f * b * b + 3.0f * b - 4.60517f);
}

float T4EnvelopeTime::parseText (const char* text, float current) const
{
    const double v = readPlainOrCurrent (text, current);
    const double top = max;

    // Undoes the square law: with max 10, 0.025 gives sqrt (0.0625) = 0.25. Negative input is
    // caught before the root, which would return NaN.
    if (v < top / 100.0)
        return v < 0.0 ? 0.0f : (float) std::sqrt (25.0 * v / top);
    if (v >= top)
        return 1.0f;
    // Solves the exponent of toPlain for n by completing the square. The constants are rounded and
    // would give about 0.99999 at max, so the return above supplies the exact 1.
    return (float) (0.28376 * std::sqrt (std::log (v / top) + 4.7865) + 0.37918);
}

void T4EnvelopeTime::getDisplayText (char* out, float n) const
{
    const double p = toPlain (n);

    // Precision falls as the time grows: 0.0123 prints 12.3, 0.25 prints 250, 0.997 prints 1.00
    // and 12 prints 12.0.
    if (p < 0.995)
        formatParameterText (out, p < 0.0995 ? "%.1f" : "%.0f", 1000.0 * p);
    else
        formatParameterText (out, p < 9.995 ? "%.2f" : "%.1f", p);
}

void T4EnvelopeTime::getUnitText (char* out, float n) const
{
    writeUnit (out, toPlain (n) < 0.995f ? "ms" : "s");
}

void T4EnvelopeTimeSync::getDisplayText (char* out, float n) const
{
    const double p = toPlain (n);
    formatParameterText (out, p < 9.995 ? "%.2f" : "%.1f", p);
}

void T4EnvelopeTimeSync::getUnitText (char* out, float) const
{
    writeUnit (out, "/16th");
}
} // namespace Halden::T4M
