/*
 * Binds a touch slider to one page element and picks both its control class and its painter from
 * the data record. User edits go from the control's valueEdited and dragging signals into the
 * handle, while element notifications are copied back by showElementValue, updateRange and
 * nameChanged. The constructor makes the handle first, because the control's header text needs the
 * element's name, and it applies the range before the signals are connected.
 */
#include "ui/widgets/TouchConnectableSlider.h"

#include "ui/widgets/ScriptableContainer.h"

TouchConnectableSlider::TouchConnectableSlider (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                                const ElementMap& elements)
    : TargettableConnectableComponent (data.name, elements, bounds)
{
    handle = std::make_unique<ConnectedElementHandle> (elements.find (data.handleName), this);

    // The overlay support is this object's own base part, which outlives the control because the
    // destructor body resets the control.
    TouchOverlaySupport& support = *this;

    // The legacy type is tested first, so it gets the header bar whatever the direction. For the
    // other types, Horizontal gives the mixer-pad bar and any other direction the knob control.
    if (data.sliderType == Data::GenericLegacy)
        control = std::make_unique<TouchHorizontalBarSliderControl> (
            support, 0.0, 1.0, 0.0, 1.0, handle->getName().toUpperCase(), TouchSliderTypes::Linear,
            TouchSliderTypes::Unipolar, true, nullptr, true);
    else if (data.direction == Data::Horizontal)
        control = std::make_unique<TouchHorizontalBarMixerPadSliderControl> (support, 0.0, 1.0, 0.0, 1.0, juce::String());
    else
        control = std::make_unique<TouchKnobControl> (support, 0.0, 1.0, 0.0, 1.0, juce::String(),
                                                      TouchSliderTypes::Linear, TouchSliderTypes::Unipolar, true);

    control->canOpenOverlay = false;
    control->setShowsValueLabel (false);

    if (handle->isValid())
        updateRange();

    auto* receiver = static_cast<TypedSignalListener<ConnectableComponent>*> (this);
    control->valueEdited.connect ([this] (const double& v) { handle->setValue (v); }, receiver);
    control->dragging.connect ([this] (const bool& active) { handle->setGestureActive (active); }, receiver);

    if (data.sliderType != Data::GenericLegacy)
        control->getValueLabel().setVisible (false);

    SliderBarColours colours;
    colours.background = data.backgroundColour;
    colours.outline = data.outlineColour;
    colours.value = data.valueColour;
    const bool vertical = data.direction == Data::Vertical;

    switch (data.sliderType)
    {
        // Direction and isBipolar are ignored here: this type's painter is horizontal and
        // unipolar.
        case Data::GenericLegacy:
            // The reader gives this type the default colours whatever the record says.
            control->setPainter (std::make_unique<TouchSliderBarPainter> (false, false, 0.5f, colours));
            break;
        case Data::ColourBar:
            control->setPainter (std::make_unique<TouchSliderBarPainter> (vertical, data.isBipolar, 1.0f, colours));
            break;
        case Data::TrackAndThumb:
        {
            auto thumb = assets.findImage (data.thumbImage);
            // A revealed image takes precedence, so thumbTrackVisible matters only when that name
            // is empty.
            if (data.revealedImage.isNotEmpty())
                control->setPainter (std::make_unique<TouchSliderRevealAndThumbPainter> (
                    thumb, assets.findImage (data.revealedImage), vertical));
            else if (data.thumbTrackVisible)
                control->setPainter (std::make_unique<TouchSliderTrackAndThumbPainter> (thumb, vertical));
            else
                control->setPainter (std::make_unique<TouchSliderThumbOnlyPainter> (thumb, vertical));
            break;
        }
        default: break;
    }

    addAndMakeVisible (*control);
    control->setTouchTarget (attachFollowingTouchTarget());
}

TouchConnectableSlider::~TouchConnectableSlider()
{
    // Comes before the resets, because the listener overrides use control and handle without a
    // null check.
    stopListening();
    // The control goes before the handle, since the functions connected to its signals dereference
    // the handle.
    control.reset();
    handle.reset();
}

void TouchConnectableSlider::showElementValue()
{
    control->value.set (control->constrain (handle->getValue()));
    control->setValueLabelText (handle->getValueText());
}

void TouchConnectableSlider::updateRange()
{
    // Step and range are set before showElementValue, which constrains the value by them. In the
    // other order a value that is valid in the new range would be held to the old one.
    control->setStep (handle->getIncrement (0));
    const auto range = handle->getValueRange();
    control->setRange (range.start, range.end);
    const auto display = handle->getDisplayRange();
    control->setDisplayMinimum (display.start);
    control->setDisplayMaximum (display.end);
    showElementValue();
}

void TouchConnectableSlider::nameChanged (ElementPtr)
{
    // The cast gives null for a control without a header, and the name change is then ignored.
    // Upper case matches the header text given at construction.
    if (auto* withHeader = dynamic_cast<ControlWithHeader*> (control.get()))
        withHeader->setHeaderText (handle->getName().toUpperCase());
}

void TouchConnectableSlider::resized()
{
    control->setBounds (getLocalBounds());
}

void TouchConnectableSlider::parentHierarchyChanged()
{
    TargettableConnectableComponent::parentHierarchyChanged();
    const auto* container = ScriptableContainer::findEnclosing (*this);
    // Depends on the current parents, so it is worked out anew on each hierarchy change; without
    // an enclosing container it is off.
    control->relativeDragEnabled = container != nullptr && container->containerAcceptsFocus == BoundsData::Children;
}
