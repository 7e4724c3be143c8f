#pragma once

// An engine parameter value outside 0..1 (NaN included) becomes 1 above 0.5, else 0.
inline float sanitisedParameterValue (float v) noexcept
{
    if (v >= 0.0f && v <= 1.0f)
        return v;
    return v > 0.5f ? 1.0f : 0.0f;
}
