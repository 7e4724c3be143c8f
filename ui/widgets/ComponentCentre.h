#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The centre of a component in its parent's coordinates.
inline float centreX (const juce::Component& c) noexcept
{
    return (float) c.getX() + (float) c.getWidth() * 0.5f;
}

inline float centreY (const juce::Component& c) noexcept
{
    return (float) c.getY() + (float) c.getHeight() * 0.5f;
}
