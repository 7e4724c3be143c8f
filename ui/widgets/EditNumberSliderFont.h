#pragma once

#include "ui/lookandfeel/Fonts.h"

// The font a newly made number slider carries: Roboto for the bold style flag at 13 (so Roboto Bold at
// 12.5).
inline constexpr float editNumberSliderFontHeight = 13.0f - 0.5f;

inline juce::Font editNumberSliderDefaultFont()
{
    return Fonts::getRobotoForStyleFlags (juce::Font::bold, 13.0f);
}
