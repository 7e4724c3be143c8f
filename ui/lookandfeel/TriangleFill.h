#pragma once

#include <juce_graphics/juce_graphics.h>

// Fills the triangle through three points (the arrows of combo boxes, scroll bars and sliders).
inline void fillTriangle (juce::Graphics& g, float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle (x1, y1, x2, y2, x3, y3);
    g.fillPath (p);
}
