/*
 * Shows either a still picture or one frame of a film strip, as a single child that fills the
 * component. For a strip, an element change runs through follow() and setFrameIndex() into
 * frameIndex, whose callback holds the new frame and asks for a repaint. Both kinds of child watch
 * the parent's showing property, holding their frame while it is true and releasing it when it
 * turns false.
 */
#include "ui/widgets/ConnectableImageComponent.h"

#include "ui/widgets/AssetMap.h"

namespace
{
// Frame 0 of a painter at its own size over a rounded fill; clicks pass through.
class ImageComponent : public juce::Component, public TypedSignalListener<void>
{
public:
    ImageComponent (FilmStripPainter painterToUse, juce::Colour colourToUse, VisibilitySource& source)
        : painter (std::move (painterToUse)), colour (colourToUse)
    {
        setInterceptsMouseClicks (false, false);
        source.connect ([this] (bool visible) { heldFrame = visible ? painter.holdFrame (0) : nullptr; },
                        static_cast<TypedSignalListener<void>*> (this));
        // The present value is read as well as connected to, so a source that is already true
        // holds the frame from the start.
        if (source.get())
            heldFrame = painter.holdFrame (0);
    }

    ~ImageComponent() override
    {
        heldFrame.reset();
        detachTrackers();
    }

    void paint (juce::Graphics& g) override
    {
        if (! colour.isTransparent())
        {
            g.setColour (colour);
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
        }

        painter.paintFrame (g, { 0, 0, std::max (0, painter.getFrameWidth()), std::max (0, painter.getFrameHeight()) },
                            0);
    }

private:
    FilmStripPainter painter;
    juce::Colour colour;
    std::shared_ptr<void> heldFrame;
};

// A film-strip image whose frame follows an element, over the frame count spread evenly on its range.
class ConnectableFilmStripImage : public FilmStripImage, public ElementListener
{
public:
    // The painter is copied into the base rather than moved, because its frame count is read again
    // afterwards for the accessor.
    ConnectableFilmStripImage (ElementPtr element, FilmStripPainter painterToUse, juce::Colour colour,
                               VisibilitySource& source)
        : FilmStripImage (painterToUse, colour, &source),
          accessor ((std::size_t) std::max (0, painterToUse.getNumFrames()), std::move (element), this)
    {
        follow();
    }

    ~ConnectableFilmStripImage() override { stopListening(); }

    void valueChanged (ElementPtr) override { follow(); }

private:
    // A negative index is raised to 0 before the cast; -1 would otherwise turn into a huge
    // unsigned number and end at setFrameIndex's upper limit. Without a valid element the strip
    // rests on frame 0.
    void follow() { setFrameIndex (accessor.isValid() ? (unsigned) std::max (0, accessor.getIndex()) : 0u); }

    DataModelElementAlternativeIndexAccessor accessor;
};
} // namespace

FilmStripImage::FilmStripImage (FilmStripPainter painterToUse, juce::Colour colourToUse, VisibilitySource* source)
    : visibilitySource (source), colour (colourToUse), painter (std::move (painterToUse))
{
    setSize (std::max (0, painter.getFrameWidth()), std::max (0, painter.getFrameHeight()));

    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    frameIndex.connect (
        [this] (unsigned)
        {
            // The new frame is held before the repaint is requested, but only while the source is
            // true; a hidden strip just remembers its index.
            if (visibilitySource != nullptr && visibilitySource->get())
                hold (true);
            repaint();
        },
        receiver);

    // Without a source no frame is held, and paint() relies on the painter alone.
    if (visibilitySource != nullptr)
    {
        visibilitySource->connect ([this] (bool visible) { hold (visible); }, receiver);
        if (visibilitySource->get())
            hold (true);
    }
}

FilmStripImage::~FilmStripImage()
{
    // Done in the body, while the members used by the connected callbacks still exist; the
    // listener base is destroyed only after them.
    heldFrame.reset();
    detachTrackers();
}

void FilmStripImage::setFrameIndex (unsigned index)
{
    frameIndex.set (std::min (index, (unsigned) std::max (0, painter.getNumFrames())));
}

void FilmStripImage::hold (bool visible)
{
    // The new frame is obtained before the assignment lets go of the old one, so holding the same
    // frame again leaves no gap without a holder.
    heldFrame = visible ? painter.holdFrame ((int) frameIndex.get()) : nullptr;
}

void FilmStripImage::paint (juce::Graphics& g)
{
    if (! colour.isTransparent())
        g.fillAll (colour);

    painter.paintFrame (g, getLocalBounds(), (int) frameIndex.get());
}

ConnectableImageComponent::ConnectableImageComponent (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                                      const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds)
{
    FilmStripPainter painter (assets.findPainter (data.image));

    // Any type other than FilmStrip gets the still picture, which ignores data.handleName.
    if (data.imageType == Data::FilmStrip)
        child = std::make_unique<ConnectableFilmStripImage> (elements.find (data.handleName), painter, data.colour,
                                                             showing);
    else
        child = std::make_unique<ImageComponent> (painter, data.colour, showing);

    addAndMakeVisible (*child);
}

ConnectableImageComponent::~ConnectableImageComponent()
{
    // The child keeps a reference to showing, a member of the base, so it has to go first.
    child.reset();
}

void ConnectableImageComponent::resized()
{
    child->setBounds (getLocalBounds());
}
