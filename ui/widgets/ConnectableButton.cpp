/*
 * Implements two widgets that look their pictures up in the asset map when built. The button keeps
 * its lit state in step with one element: a click writes an index through the accessor, and
 * element callbacks set the toggle state silently, so the two directions cannot loop. The custom
 * component paints one of two backgrounds according to focus and runs stored actions on mouse
 * events. Both destructors unhook listeners and signals before the objects those callbacks use are
 * destroyed.
 */
#include "ui/widgets/ConnectableButton.h"

#include "ui/widgets/AssetMap.h"

// The images are declared before the button, so they exist when their addresses are passed to it.
// The accessor gets at least two positions: a lone button switches between index 0 and 1, while a
// group of 4 has indices 0 to 3.
ConnectableButton::ConnectableButton (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                      const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds),
      onImage (assets.findImage (data.onImage)),
      offImage (assets.findImage (data.offImage)),
      button (std::make_unique<ImageTextButton> (juce::String(), 0, &onImage, &offImage, juce::String())),
      accessor ((std::size_t) std::max (2, data.numButtonsInGroup), elements.find (data.handleName), this),
      buttonId (data.buttonId)
{
    button->setOpaque (false);
    // Only a lone button flips itself on a click. In a group the lit state follows the element.
    button->setClickingTogglesState (data.numButtonsInGroup <= 1);
    addAndMakeVisible (*button);
    button->addListener (this);
    updateToggleState();
}

ConnectableButton::~ConnectableButton()
{
    // Callbacks from both sides must end before the button is destroyed, because updateToggleState
    // dereferences it.
    button->removeListener (this);
    stopListening();
    button.reset();
}

void ConnectableButton::updateToggleState()
{
    // An invalid element leaves the button unlit. No notification is sent, so showing a value does
    // not count as a click and write it back.
    button->setToggleState (accessor.isValid() && accessor.getIndex() == buttonId, juce::dontSendNotification);
}

void ConnectableButton::valueChanged (ElementPtr)
{
    updateToggleState();
}

void ConnectableButton::enablementChanged (ElementPtr element)
{
    // The toggle state depends on the element's validity as well as its index, so it is worked out
    // again here.
    valueChanged (element);
}

void ConnectableButton::buttonClicked (juce::Button*)
{
    accessor.setGestureActive (true);
    // JUCE has already flipped a self-toggling button when this runs, so its new state is the
    // value to write. A group button writes its own id: the one with id 2 sets index 2. The
    // gesture calls around it make the click one complete edit.
    accessor.setIndex (button->getClickingTogglesState() ? (button->getToggleState() ? 1 : 0) : buttonId);
    accessor.setGestureActive (false);
}

void ConnectableButton::resized()
{
    button->setBounds (getLocalBounds());
}

// ---- custom component ------------------------------------------------------------------------------------

CustomComponent::BackgroundPainter::BackgroundPainter (Property<bool, LockingPolicies::UIThreadOnly>& source,
                                                       juce::Colour colourToUse, FilmStripPainter painterToUse)
    : colour (colourToUse)
{
    // The optional stays empty for a painter without a strip, so has_value also means there is
    // something to draw.
    if (painterToUse)
        painter = std::move (painterToUse);

    // Holds the frame while the source is true and lets it go when it turns false.
    source.connect (
        [this] (bool visible) { heldFrame = visible && painter.has_value() ? painter->holdFrame (0) : nullptr; }, this);

    // Covers a source that is already true at construction.
    if (source.get() && painter.has_value())
        heldFrame = painter->holdFrame (0);
}

CustomComponent::BackgroundPainter::~BackgroundPainter()
{
    // Disconnects the callback above, which captured this, before the members go.
    heldFrame.reset();
    detachTrackers();
}

void CustomComponent::BackgroundPainter::paint (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (! colour.isTransparent())
    {
        g.setColour (colour);
        g.fillRect (area);
    }

    // The frame is drawn at its own size from the top left corner, not stretched to the area: a
    // 200 by 100 frame in a 300 by 150 component leaves the rest to the fill colour.
    if (painter.has_value())
        painter->paintFrame (
            g, { 0, 0, std::max (0, painter->getFrameWidth()), std::max (0, painter->getFrameHeight()) }, 0);
}

CustomComponent::CustomComponent (const juce::String& name, const BoundsData& bounds,
                                  const std::vector<ActionEntry>& actions, AssetMap& assets,
                                  const Background& background, const ElementMap& elements,
                                  const juce::String& handleName, bool ignoreMousePresses, bool disableWheel)
    : ConnectableComponent (name, elements, bounds),
      ScriptableContainer (bounds.acceptsHWFocus),
      disableCoarseDataWheel (disableWheel)
{
    // The listener ignores every change; the handle just keeps the element bound for getHandle.
    handle = std::make_unique<ConnectedElementHandle> (elements.find (handleName), &elementListener);

    auto painterFor = [&assets] (const juce::String& image)
    { return image.isNotEmpty() ? FilmStripPainter (assets.findPainter (image)) : FilmStripPainter(); };

    // Both backgrounds follow showing rather than focus, so both frames are held while the
    // component shows and a focus change needs only a repaint.
    focussedBackground = std::make_unique<BackgroundPainter> (showing, background.focussedColour,
                                                              painterFor (background.focussedImage));
    unfocussedBackground = std::make_unique<BackgroundPainter> (showing, background.unfocussedColour,
                                                                painterFor (background.unfocussedImage));

    // The true flag also delivers events from nested children. Below, ignoring presses applies to
    // this component's own area; its children stay clickable.
    addMouseListener (&mouseListener, true);
    setInterceptsMouseClicks (! ignoreMousePresses, true);
    setWantsKeyboardFocus (false);

    for (const auto& entry : actions)
    {
        // A kind outside the known range is filed under Invalid, so it is never used as an index.
        // The mouse listener does not run that list.
        const auto kind = entry.kind >= Data::MouseDown && entry.kind <= Data::EnterPressed ? entry.kind : Data::Invalid;
        actionLists[(size_t) kind].push_back (entry.action);
    }

    // The cast picks the same base that the destructor detaches through.
    focussed.connect ([this] (bool) { repaint(); }, static_cast<TypedSignalListener<void>*> (this));
    (void) disableCoarseDataWheel;
}

CustomComponent::~CustomComponent()
{
    // The mouse listener is a member and would be gone before the juce::Component base that points
    // to it. Unhooking it first also means no action starts during teardown.
    removeMouseListener (&mouseListener);
    TypedSignalListener<void>::detachTrackers();
    for (auto& list : actionLists)
        list.clear();
    focussedBackground.reset();
    unfocussedBackground.reset();
    handle.reset();
}

void CustomComponent::runActions (int kind)
{
    // An action may delete this component (a page rebuild): the rest are then skipped.
    const juce::Component::SafePointer<CustomComponent> alive (this);
    if (kind < 0 || kind >= (int) actionLists.size())
        return;
    // Runs from a copy: if an action deletes this component, the member lists go with it, but the
    // function being executed must survive until it returns.
    const auto actions = actionLists[(size_t) kind];

    for (const auto& action : actions)
    {
        if (alive == nullptr)
            return;
        // Calling an empty std::function would throw.
        if (action)
            action (*this);
    }
}

void CustomComponent::paint (juce::Graphics& g)
{
    (focussed.get() ? focussedBackground : unfocussedBackground)->paint (g, getLocalBounds());
}
