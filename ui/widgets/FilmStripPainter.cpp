/*
 * Draws single frames out of a vertical film strip. FilmStripPainter forwards each call to its
 * shared source and answers 0, null or nothing without one. FilmStripMemoryPainter is such a
 * source: it works out the frame size once, at construction, and cuts frames from one image by
 * index.
 */
#include "ui/widgets/FilmStripPainter.h"

#include <stdexcept>

void FilmStripPainter::paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index) const
{
    if (source != nullptr)
        source->paintFrame (g, area, index);
}

std::shared_ptr<void> FilmStripPainter::holdFrame (int index) const
{
    return source != nullptr ? source->holdFrame (index) : nullptr;
}

int FilmStripPainter::getFrameWidth() const
{
    return source != nullptr ? source->getFrameWidth() : 0;
}

int FilmStripPainter::getFrameHeight() const
{
    return source != nullptr ? source->getFrameHeight() : 0;
}

int FilmStripPainter::getNumFrames() const
{
    return source != nullptr ? source->getNumFrames() : 0;
}

FilmStripMemoryPainter::FilmStripMemoryPainter (juce::Image imageToUse, unsigned frames)
    : image (std::move (imageToUse)), numFrames (frames)
{
    if (! image.isValid())
        throw std::runtime_error ("filmStrip invalid in FilmStripMemoryPainter");

    frameWidth = image.getWidth();
    // Integer division drops leftover rows: 645 pixels over 10 frames gives 64 each, and the last
    // 5 rows are never drawn. More frames than pixel rows gives height 0, which paintFrame
    // refuses.
    frameHeight = image.getHeight() / (int) std::min (std::max (frames, 1u), (unsigned) std::numeric_limits<int>::max());
}

void FilmStripMemoryPainter::paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index)
{
    // The sign is tested first because a negative index would become a huge number in the unsigned
    // comparison. This also makes the -1 from FilmStripKnob::frameFor draw nothing.
    if (index < 0 || (unsigned) index >= numFrames || frameHeight <= 0)
        return;

    const auto source = juce::Rectangle<int> (0, index * frameHeight, frameWidth, frameHeight);

    if (! image.getBounds().contains (source))
        return;

    g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), source.getX(), source.getY(),
                 source.getWidth(), source.getHeight());
}

std::shared_ptr<void> FilmStripMemoryPainter::holdFrame (int)
{
    // No handle is needed, since the image member keeps all frames in memory.
    return nullptr;
}
