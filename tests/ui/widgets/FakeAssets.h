/*
 * Answers image lookups from an in-memory map that a test fills through `images`. An unknown name
 * gives a null image, both register calls are ignored, and a painter lookup yields null, so no
 * film strip is available.
 */
#pragma once

#include "ui/widgets/AssetMap.h"

#include <map>

namespace vantor::test
{
// Images by name; nothing is loaded from files.
class FakeAssets : public AssetMap
{
public:
    void registerImage (const juce::String&, const juce::File&) override {}
    void registerFilmStrip (int, const juce::String&, const juce::File&) override {}
    juce::Image findImage (const juce::String& name) override
    {
        const auto it = images.find (name);
        return it == images.end() ? juce::Image() : it->second;
    }
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String&) override { return nullptr; }

    std::map<juce::String, juce::Image> images;
};
} // namespace vantor::test
