/*
 * Builds a knob control, binds it both ways to one page element and dresses it from a data record.
 * A turn leaves the control through its valueEdited and dragging signals and goes into the handle.
 * Element notifications come back through showElementValue and updateRange, which read the handle
 * and write the control. Both helpers dereference control and handle unchecked, so the constructor
 * makes both before the first update and the destructor calls stopListening before releasing them.
 */
#include "ui/widgets/TouchConnectableKnob.h"

#include "ui/widgets/ScriptableContainer.h"
#include "ui/widgets/ElementRangeTaking.h"

TouchConnectableKnob::TouchConnectableKnob (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                            const ElementMap& elements)
    : TargettableConnectableComponent (data.name, elements, bounds)
{
    control = std::make_unique<TouchKnobControl> (
        nullOverlaySupport, 0.0, 1.0, 0.0, 1.0, juce::String(), TouchSliderTypes::Linear, TouchSliderTypes::Unipolar,
        true,
        std::make_unique<TouchKnobWithHeaderOverlay<double, double>> (
            0.0, 1.0, 0.0, 1.0, juce::String(), TouchSliderTypes::Linear, TouchSliderTypes::Unipolar, true));

    const auto element = elements.find (data.handleName);
    handle = std::make_unique<ConnectedElementHandle> (element, this);
    // With an invalid handle the control keeps the 0 to 1 range it was built with.
    if (handle->isValid())
        updateRange();

    auto* receiver = static_cast<TypedSignalListener<ConnectableComponent>*> (this);
    control->valueEdited.connect ([this] (const double& v) { handle->setValue (v); }, receiver);
    control->dragging.connect ([this] (const bool& active) { handle->setGestureActive (active); }, receiver);

    addAndMakeVisible (*control);
    control->setTouchTarget (attachFollowingTouchTarget());

    if (data.knobType == Data::ValueSlider)
    {
        TouchConnectableLabelData labelData;
        labelData.name = "Label";
        labelData.type = TouchConnectableLabelData::Value;
        labelData.textStyle = data.textStyle;
        labelData.handleName = "Data";
        ElementMap labelElements;
        // Reuses the knob's own element under the key "Data", the handleName set above, so the
        // label's lookup finds the same element.
        labelElements.elements["Data"] = element;
        labelElements.handleElements = { element };
        // The label covers the whole knob, whatever the knob's size.
        BoundsData labelBounds;
        labelBounds.acceptsHWFocus = BoundsData::No;
        labelBounds.boundsType = BoundsData::Proportional;
        labelBounds.bounds = { 0.0f, 0.0f, 1.0f, 1.0f };
        label = std::make_unique<TouchConnectableLabel> (labelBounds, labelData, assets, labelElements);
        addAndMakeVisible (*label);
    }

    switch (data.dragOrientation)
    {
        case Data::Horizontal: control->setOrientation (TouchSlider::horizontalDrag); break;
        case Data::AbsoluteRotaryKnob: control->setOrientation (TouchSlider::absoluteRotary); break;
        default: control->setOrientation (TouchSlider::verticalDrag); break;
    }

    // GenericLegacy keeps the control's built-in value label; the other types hide it.
    if (data.knobType != Data::GenericLegacy)
    {
        control->setShowsValueLabel (false);
        control->getValueLabel().setVisible (false);
    }

    switch (data.knobType)
    {
        case Data::FilmStrip:
            // The painter receives the address of showing, so the control that owns it is reset in
            // the destructor body, while the base class still exists.
            control->setPainter (std::make_unique<TouchSliderFilmstripPainter> (
                FilmStripPainter (assets.findPainter (data.filmStrip)), data.invert, &showing));
            break;
        case Data::ValueSlider: control->setPainter (std::make_unique<TouchSliderNullPainter>()); break;
        case Data::RotatingImage:
            control->setPainter (std::make_unique<TouchKnobRotatingImagePainter> (
                TouchSlider::knobSweepDegrees, assets.findImage (data.backgroundImage),
                assets.findImage (data.foregroundImage), data.imageScale));
            break;
        default: break;
    }
}

TouchConnectableKnob::~TouchConnectableKnob()
{
    stopListening();
    handle.reset();
    label.reset();
    control.reset();
}

void TouchConnectableKnob::showElementValue()
{
    // The value is constrained by the control's current range, so a new range must be in place
    // before this runs.
    control->value.set (control->constrain (handle->getValue()));
    control->setValueLabelText (handle->getValueText());
}

void TouchConnectableKnob::updateRange()
{
    // Range first, value second: if the element's range grew from 0..1 to 0..10 with the value at
    // 5, showing the value first would test 5 against the old range.
    takeElementRange (*control, *handle);
    showElementValue();
}

void TouchConnectableKnob::resized()
{
    control->setBounds (getLocalBounds());
    if (label != nullptr)
        label->setBounds (getLocalBounds());
}

void TouchConnectableKnob::parentHierarchyChanged()
{
    TargettableConnectableComponent::parentHierarchyChanged();
    // Looked up again on each hierarchy change, because the enclosing container depends on the
    // current parents. No container means no relative drag.
    const auto* container = ScriptableContainer::findEnclosing (*this);
    control->relativeDragEnabled = container != nullptr && container->containerAcceptsFocus == BoundsData::Children;
}
