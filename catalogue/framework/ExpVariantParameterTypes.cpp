/*
 * Adapts the exponential parameter type with a pinned bottom, rate text that switches between mHz
 * and Hz, and a curve bent around its centre.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"

#include <cmath>

namespace Halden::T4M
{
namespace DigitalDistortion
{
float qdParameterTypeRate::toPlain (float n) const
{
    return n < 0.01f ? 50000.0f : qdParameterTypeExp::toPlain (n);
}
} // namespace DigitalDistortion

namespace ProDelay
{
void qdParameterTypeLFORate::getDisplayText (char* out, float n) const
{
    const double milliHertz = toPlain (n);
    const double hertz = milliHertz / 1000.0;

    if (hertz >= 1.0)
        formatParameterText (out, "%.2f", hertz);
    else
        formatParameterText (out, "%.0f", milliHertz);
}

void qdParameterTypeLFORate::getUnitText (char* out, float n) const
{
    formatParameterText (out, "%s", toPlain (n) / 1000.0f >= 1.0f ? "Hz" : "mHz");
}
} // namespace ProDelay

namespace AnaloguePoly
{
float qdParameterTypeWarpedExp::toPlain (float n) const
{
    // n = 0.75 gives s = 0.5, whose signed square 0.25 maps back to 0.625 on the base curve.
    const float s = 2.0f * n - 1.0f;
    return qdParameterTypeExp::toPlain ((std::fabs (s) * s + 1.0f) / 2.0f);
}

float qdParameterTypeWarpedExp::parseText (const char* text, float current) const
{
    const float r = qdParameterTypeExp::parseText (text, current);

    // The base returns current for unusable text. That is already a warped position, so undoing
    // the warp again would move it.
    if (r == current)
        return r;

    // Inverse of toPlain's warp: 0.625 becomes 0.25, its root 0.5, and the result 0.75.
    const float s = 2.0f * r - 1.0f;
    return (std::copysign (std::sqrt (std::fabs (s)), s) + 1.0f) / 2.0f;
}
} // namespace AnaloguePoly
} // namespace Halden::T4M
