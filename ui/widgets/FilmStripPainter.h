#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// A holder of a shared film-strip source (a vertical strip of equally tall frames). Without a source every
// operation answers neutrally.
class FilmStripPainter
{
public:
    // A film-strip source.
    class SharedInterface
    {
    public:
        virtual ~SharedInterface() = default;

        // Draws frame `index` into `area`; nothing for an index at or past the frame count.
        virtual void paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index) = 0;

        // A handle that keeps the pixels of frame `index` loaded while it is held; may be empty.
        virtual std::shared_ptr<void> holdFrame (int index) = 0;

        virtual int getFrameWidth() = 0;
        virtual int getFrameHeight() = 0;
        virtual int getNumFrames() = 0;
    };

    FilmStripPainter() = default;
    FilmStripPainter (std::shared_ptr<SharedInterface> source) : source (std::move (source)) {}

    void paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index) const;
    std::shared_ptr<void> holdFrame (int index) const;
    int getFrameWidth() const;
    int getFrameHeight() const;
    int getNumFrames() const;

    const std::shared_ptr<SharedInterface>& getSource() const noexcept { return source; }
    explicit operator bool() const noexcept { return source != nullptr; }

private:
    std::shared_ptr<SharedInterface> source;
};

// A film strip held in memory: frame width = image width, frame height = image height / frame count (a
// count of 0 counts as 1). Frames are drawn from the one image, stretched into the target rectangle.
class FilmStripMemoryPainter : public FilmStripPainter::SharedInterface
{
public:
    // Throws std::runtime_error for a null image.
    FilmStripMemoryPainter (juce::Image image, unsigned numFrames);

    void paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index) override;
    std::shared_ptr<void> holdFrame (int index) override;
    int getFrameWidth() override { return frameWidth; }
    int getFrameHeight() override { return frameHeight; }
    int getNumFrames() override { return (int) std::min (numFrames, (unsigned) std::numeric_limits<int>::max()); }

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;
    unsigned numFrames = 0;
};
