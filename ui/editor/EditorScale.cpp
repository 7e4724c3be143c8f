#include "ui/editor/EditorScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace EditorScale
{
float sanitise (double stored)
{
    if (! std::isfinite (stored) || stored <= 0.0)
        return 1.0f;

    auto best = factors.front();
    for (const auto f : factors)
        if (std::abs ((double) f - stored) < std::abs ((double) best - stored))
            best = f;

    return best;
}

juce::String menuText (float factor)
{
    // At most six significant digits, no trailing zeros.
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", (double) factor * 100.0);
    return juce::String (text) + "%";
}

std::pair<int, int> editorSize (int pageWidth, int pageHeight, int topBarHeight)
{
    // In 64 bits: the sum of a page's height and the top bar must not wrap.
    const auto height = (juce::int64) std::max (pageHeight, 0) + topBarHeight;
    return { std::clamp (pageWidth, minimumEditorWidth, maximumEditorExtent),
             (int) std::clamp<juce::int64> (height, topBarHeight, maximumEditorExtent) };
}
} // namespace EditorScale
