/*
 * Shows one element as a large control of a type picked by the record. Edits in the control go to
 * the element through the handle, with the control's dragging signal opening and closing the
 * change gesture. In the other direction the element's callbacks end in showElementValue, directly
 * or after updateRange has taken over a new range. Both functions use control and handle, so these
 * must exist before the first call and until listening has stopped.
 */
#include "ui/overlays/TouchConnectableKnobOverlay.h"

#include "ui/lookandfeel/GainLaws.h"
#include "ui/widgets/ElementRangeTaking.h"

// Each control starts with a range of 0 to 1, which the constructor replaces with the element's
// own range through updateRange. A caller that uses this function by itself has to set the range.
// A type without a case falls through to the knob with header, so the result is not null.
std::unique_ptr<TouchSliderOverlayControl> TouchConnectableKnobOverlay::createControl (const Data& data)
{
    const int law = data.scaleType;
    const int polarity = data.polarityType;
    const bool minus = data.showMinusSign;

    switch (data.overlayType)
    {
        case Data::Slider:
            return std::make_unique<MostKeyPressSwallower<TouchSliderOverlayControl>> (0.0, 1.0, 0.0, 1.0, law,
                                                                                       polarity, minus);
        case Data::HorizontalBarSlider:
            return std::make_unique<MostKeyPressSwallower<TouchHorizontalBarSliderOverlay<double, double>>> (
                0.0, 1.0, 0.0, 1.0, juce::String(), law, polarity, minus);
        case Data::FaderCapGeneric:
            return std::make_unique<MostKeyPressSwallower<TouchFaderCapGenericOverlay>> (
                0.0, 1.0, 0.0, 1.0, TouchFaderOverlay::faderCapImage(), law);
        case Data::FaderCapMidi:
            return std::make_unique<MostKeyPressSwallower<TouchFaderCapMidiOverlay>> (
                0.0, 1.0, 0.0, 1.0, TouchFaderOverlay::faderCapImage(), law);
        case Data::FaderCapVolume:
        {
            auto fader = std::make_unique<MostKeyPressSwallower<TouchFaderCapVolumeOverlay>> (
                0.0, 1.0, 0.0, 1.0, TouchFaderOverlay::faderCapImage(), law);
            // The square-law position of 0 dB.
            fader->resetValue = (double) squareLawUnityPosition;
            return fader;
        }
        case Data::FaderThresholdArrow:
            return std::make_unique<MostKeyPressSwallower<TouchFaderThresholdArrowOverlay>> (
                0.0, 1.0, 0.0, 1.0, TouchFaderOverlay::thresholdArrowImage(), law);
        case Data::FaderCapMinimal:
            return std::make_unique<MostKeyPressSwallower<TouchFaderCapMinimalOverlay>> (
                0.0, 1.0, 0.0, 1.0, TouchFaderOverlay::minimalCapImage(), law);
        case Data::KnobWithHeader:
        default:
            return std::make_unique<MostKeyPressSwallower<TouchKnobWithHeaderOverlay<double, double>>> (
                0.0, 1.0, 0.0, 1.0, juce::String(), law, polarity, minus);
    }
}

TouchConnectableKnobOverlay::TouchConnectableKnobOverlay (const BoundsData& bounds, const Data& data, AssetMap&,
                                                          const ElementMap& elements,
                                                          const TouchOverlayActionList& actions,
                                                          TouchOverlaySupport& owner)
    : TouchConnectableOverlay (actions, &owner), ConnectableComponent (data.name, elements, bounds)
{
    control = createControl (data);
    handle = std::make_unique<ConnectedElementHandle> (elements.find (data.handleName), this);

    // Centred on a 1280 by 800 screen: 392 + 496 + 392 = 1280 and 152 + 496 + 152 = 800.
    control->setBounds (392, 152, 496, 496);
    control->setShowsValueLabel (false);
    // Runs before the signals below are connected, so filling in the first range and value is not
    // taken for an edit and written back.
    updateRange();

    addAndMakeVisible (*control);
    auto* receiver = static_cast<TypedSignalListener<ConnectableComponent>*> (this);
    control->valueEdited.connect ([this] (const double& v) { handle->setValue (v); }, receiver);
    control->dragging.connect ([this] (const bool& active) { handle->setGestureActive (active); }, receiver);
    control->closeRequest.connect ([this] { triggerFocusLost(); }, receiver);

    // The overlay itself lets clicks through and its children still take them, so a touch beside
    // the control reaches what lies behind.
    setInterceptsMouseClicks (false, true);
}

TouchConnectableKnobOverlay::~TouchConnectableKnobOverlay()
{
    // Comes first because the element callbacks use both pointers released below.
    stopListening();
    handle.reset();
    control.reset();
}

void TouchConnectableKnobOverlay::showElementValue()
{
    // The element's name is read again with each value shown, but goes only to controls that have
    // a header.
    if (auto* withHeader = dynamic_cast<ControlWithHeader*> (control.get()))
        withHeader->setHeaderText (handle->getName());
    control->value.set (control->constrain (handle->getValue()));
    control->setValueLabelText (handle->getValueText());
}

void TouchConnectableKnobOverlay::updateRange()
{
    // The range goes first, since showElementValue passes the element's value through the
    // control's constrain.
    takeElementRange (*control, *handle);
    showElementValue();
}
