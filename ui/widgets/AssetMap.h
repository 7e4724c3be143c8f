#pragma once

#include "ui/widgets/FilmStripPainter.h"

// The images and film strips of one page build, by the names the component records use. Records register
// their names (which starts loading them); widget constructors look them up. The page's asset cache
// implements it.
class AssetMap
{
public:
    virtual ~AssetMap() = default;

    // `name` resolved against `folder`. An empty name, or one already registered, registers nothing.
    virtual void registerImage (const juce::String& name, const juce::File& folder) = 0;
    virtual void registerFilmStrip (int numFrames, const juce::String& name, const juce::File& folder) = 0;

    // The image of that name (loaded on first use); a null image for an empty or unknown name.
    virtual juce::Image findImage (const juce::String& name) = 0;

    // The film strip of that name; empty for an empty or unknown name. Nothing is loaded.
    virtual std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String& name) = 0;
};
