/*
 * Serves the embedded fonts from two caches, one per family, and converts between point sizes and
 * pixel heights. A font request goes through the family's getter to its cache, which builds a
 * typeface the first time a style is asked for and afterwards returns resized copies. The point
 * conversions use font metrics or a constant and do not touch the caches.
 */
#include "ui/lookandfeel/Fonts.h"

#include "resources/EmbeddedFiles.h"
#include "ui/lookandfeel/FontMetrics.h"
#include "ui/lookandfeel/SingletonDeletedAtShutdown.h"

#include <cmath>

namespace
{
using CacheSingleton = SingletonDeletedAtShutdown<Fonts::Cache>;

Fonts::Style validStyle (Fonts::Style style)
{
    // Style is a plain int, so a caller can pass a value outside the enum.
    return style >= 0 && style < Fonts::numStyles ? style : Fonts::Regular;
}

std::array<Fonts::FontFile, Fonts::numStyles> filesOf (const EmbeddedFile (&table)[Fonts::numStyles])
{
    std::array<Fonts::FontFile, Fonts::numStyles> files;

    for (size_t i = 0; i < files.size(); ++i)
        files[i] = { table[i].data, table[i].size };

    return files;
}

Fonts::Cache& robotoCache()
{
    static TrackingPointer<CacheSingleton> pointer;
    return getOrCreateSingleton (pointer, [] { return new CacheSingleton (filesOf (robotoFontFiles)); });
}

Fonts::Cache& titilliumWebCache()
{
    static TrackingPointer<CacheSingleton> pointer;
    return getOrCreateSingleton (pointer, [] { return new CacheSingleton (filesOf (titilliumWebFontFiles)); });
}
} // namespace

Fonts::Cache::Cache (std::array<FontFile, numStyles> filesToUse) : files (filesToUse) {}

juce::Font Fonts::Cache::get (Style style, float height)
{
    // The checked index serves both arrays, so styles -1 and 11 share the Regular slot instead of
    // reading out of bounds.
    const auto index = (size_t) validStyle (style);
    auto& font = fonts[index];

    if (font == nullptr)
        font = std::make_unique<juce::Font> (
            juce::Typeface::createSystemTypefaceFor (files[index].data, files[index].size));

    // A height read from page data may be anything; JUCE limits finite heights itself.
    return font->withHeight (std::isfinite (height) ? height : 0.0f);
}

juce::Font Fonts::getRoboto (Style style, float height)
{
    return robotoCache().get (style, height);
}

juce::Font Fonts::getTitilliumWeb (Style style, float height)
{
    return titilliumWebCache().get (style, height);
}

juce::Font Fonts::getRobotoForStyleFlags (int juceStyleFlags, float height)
{
    const auto style = [&]
    {
        // The whole flag word is compared, so bold plus underline (1 | 4 = 5) matches no case.
        switch (juceStyleFlags)
        {
            case juce::Font::bold: return Bold;
            case juce::Font::italic: return Italic;
            case juce::Font::bold | juce::Font::italic: return BoldItalic;
            default: return Regular;
        }
    }();

    return getRoboto (style, height - 0.5f);
}

float Fonts::robotoHeightToPoints()
{
    // Worked out on the first call and then kept. When the tables cannot be read the factor is 1,
    // so heights and point sizes coincide.
    static const float factor = []
    {
        const auto file = robotoFile (Regular);
        return trueTypeHeightToPoints (file.data, file.size).value_or (1.0f);
    }();

    return factor;
}

float Fonts::robotoHeightForPoints (float points)
{
    return points / robotoHeightToPoints();
}

float Fonts::titilliumHeightForPoints (float points)
{
    // 10 points give a height of about 15.2.
    return points / titilliumHeightToPoints;
}

Fonts::FontFile Fonts::robotoFile (Style style)
{
    // Unlike the font getters, a bad style does not fall back to Regular here.
    if (style < 0 || style >= numStyles)
        return {};

    return { robotoFontFiles[style].data, robotoFontFiles[style].size };
}

Fonts::FontFile Fonts::titilliumWebFile (Style style)
{
    if (style < 0 || style >= numStyles)
        return {};

    return { titilliumWebFontFiles[style].data, titilliumWebFontFiles[style].size };
}
