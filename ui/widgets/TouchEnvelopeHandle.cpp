/*
 * Adds to a one-axis or two-axis draggable base a picture, a touched flag and arrows for the
 * directions still open to it. Construction wires the picture up and brings the starting value
 * into range. From then on a drag, a value change or a new value area ends in updateArrows, which
 * compares the handle's bounds with its value area. The arrows therefore depend on the area being
 * stored and the handle being moved first.
 */
#include "ui/widgets/TouchEnvelopeHandle.h"

HandleImage::HandleImage (const juce::String& label, TouchEnvelopeHandleImageComponent* normal,
                          TouchEnvelopeHandleHighlightImageComponent* highlight)
    : TouchDrawable (label, normal, highlight), normalFace (normal), pressedFace (highlight)
{
}

void HandleImage::setShowsLeftArrow (bool shows)
{
    pressedFace->showsLeftArrow = shows;
}

void HandleImage::setShowsRightArrow (bool shows)
{
    pressedFace->showsRightArrow = shows;
}

void HandleImage::setShowsUpArrow (bool shows)
{
    pressedFace->showsUpArrow = shows;
}

void HandleImage::setShowsDownArrow (bool shows)
{
    pressedFace->showsDownArrow = shows;
}

//==============================================================================
template <typename Base>
template <typename B>
TouchEnvelopeHandle<Base>::TouchEnvelopeHandle (const juce::String& labelText, int orientation, int direction,
                                                float labelHeight, float interval,
                                                HandleValueMapper* mapper) requires std::is_same_v<B, TouchDraggableHandle>
    : Base (orientation, direction, mapper),
      label (labelText),
      image (labelText, new TouchEnvelopeHandleImageComponent (labelText, labelHeight),
             new TouchEnvelopeHandleHighlightImageComponent (labelText, labelHeight))
{
    finishConstruction (interval);
}

template <typename Base>
template <typename B>
TouchEnvelopeHandle<Base>::TouchEnvelopeHandle (const juce::String& labelText, int xReversed, int yReversed,
                                                float labelHeight,
                                                float interval) requires std::is_same_v<B, TouchDraggableXYHandle>
    : Base (xReversed, yReversed),
      label (labelText),
      image (labelText, new TouchEnvelopeHandleImageComponent (labelText, labelHeight),
             new TouchEnvelopeHandleHighlightImageComponent (labelText, labelHeight))
{
    finishConstruction (interval);
}

template <typename Base>
TouchEnvelopeHandle<Base>::~TouchEnvelopeHandle()
{
    // The image is a member and is destroyed before the base, so it has to leave the base's
    // listener list here or the list would keep a dangling pointer.
    this->removeMouseListener (&image);
}

template <typename Base>
void TouchEnvelopeHandle<Base>::finishConstruction (float interval)
{
    this->addAndMakeVisible (image);
    // The image covers the whole handle, so it must let clicks through for the handle to be
    // dragged. It hears the handle's mouse events as a listener instead.
    image.setInterceptsMouseClicks (false, false);
    this->addMouseListener (&image, false);
    image.setShowsLeftArrow (true);
    image.setShowsRightArrow (true);
    image.setShowsUpArrow (true);
    image.setShowsDownArrow (true);
    this->setWantsKeyboardFocus (false);

    if constexpr (std::is_same_v<Base, TouchDraggableHandle>)
        this->interval = interval;
    else
        this->interval = { interval, interval };

    const auto v = this->constrain (this->constrain (this->value.get()));
    this->value.set (v);
    this->valueEdited.emit (this->value.get());
}

template <typename Base>
void TouchEnvelopeHandle<Base>::resized()
{
    image.setBounds (this->getLocalBounds());
}

template <typename Base>
void TouchEnvelopeHandle<Base>::setValueArea (const juce::Rectangle<int>& area)
{
    this->valueArea = area;
    // The limits apply to the top left corner, so the handle's own size comes off the far edges.
    // An area at x 100, 200 wide, with a handle 40 wide gives x from 100 to 260.
    this->setDragLimits (area.getX(), area.getRight() - this->getWidth(), area.getY(),
                         area.getBottom() - this->getHeight());
    valueChanged();
}

template <typename Base>
void TouchEnvelopeHandle<Base>::valueChanged()
{
    // An area of all zeros means that none has been set yet, so the base is not asked to place the
    // handle and only the arrows are refreshed.
    const auto& area = this->valueArea;
    if (area.getX() != 0 || area.getY() != 0 || area.getWidth() != 0 || area.getHeight() != 0)
        Base::valueChanged();
    updateArrows();
}

template <typename Base>
void TouchEnvelopeHandle<Base>::touchPressed (const TouchEvent& e)
{
    // Set before the base runs, so that whatever the base's press handling triggers already sees
    // the handle as touched; the release clears it first in the same way.
    touched.set (true);
    Base::touchPressed (e);
}

template <typename Base>
void TouchEnvelopeHandle<Base>::touchReleased (const TouchEvent& e)
{
    touched.set (false);
    Base::touchReleased (e);
}

template <typename Base>
void TouchEnvelopeHandle<Base>::touchDragged (const TouchDragInfo& info)
{
    Base::touchDragged (info);
    updateArrows();
}

template <typename Base>
void TouchEnvelopeHandle<Base>::updateArrows()
{
    const auto b = this->getBounds();
    const auto& a = this->valueArea;
    // An arrow goes out when the handle rests exactly against that edge. Where the area is just as
    // wide or as high as the handle, both arrows of that axis stay off, as on a horizontal
    // handle's up and down pair.
    image.setShowsLeftArrow (b.getX() != a.getX());
    image.setShowsRightArrow (b.getX() != a.getX() + a.getWidth() - b.getWidth());
    image.setShowsUpArrow (b.getY() != a.getY());
    image.setShowsDownArrow (b.getY() != a.getY() + a.getHeight() - b.getHeight());
    image.repaint();
}

template class TouchEnvelopeHandle<TouchDraggableHandle>;
template class TouchEnvelopeHandle<TouchDraggableXYHandle>;
// Instantiating the class does not instantiate its constructor templates, so each needs its own
// line here for other source files to link.
template TouchEnvelopeHandle<TouchDraggableHandle>::TouchEnvelopeHandle (const juce::String&, int, int, float, float,
                                                                         HandleValueMapper*);
template TouchEnvelopeHandle<TouchDraggableXYHandle>::TouchEnvelopeHandle (const juce::String&, int, int, float, float);
