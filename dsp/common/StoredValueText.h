#pragma once

// A text asked for with this value is the text of the stored value: effect, part and global parameters and the
// quick-edit controls all read it so.
inline constexpr float storedValueMarker = -1.0f;

inline bool asksForStoredValue (float value) noexcept
{
    return value == storedValueMarker;
}
