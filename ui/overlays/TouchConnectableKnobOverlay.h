#pragma once

#include "ui/overlays/TouchFaderOverlays.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchWidgetRecords.h"

// A page's own large knob or fader: a 496-pixel control centred on the screen, bound to an element. Its
// close request runs the definition's "Focus Lost" actions; what closing means is the page's.
class TouchConnectableKnobOverlay : public TouchConnectableOverlay, public ConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableKnobOverlayData;

    TouchConnectableKnobOverlay (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements,
                                 const TouchOverlayActionList& actions, TouchOverlaySupport& owner);
    ~TouchConnectableKnobOverlay() override;

    void valueChanged (ElementPtr) override { showElementValue(); }
    void rangeChanged (ElementPtr) override { updateRange(); }
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { updateRange(); }
    void textConversionChanged (ElementPtr) override { showElementValue(); }
    void nameChanged (ElementPtr) override {}

    TouchSliderOverlayControl& getControl() noexcept { return *control; }

    // The control an overlay type builds (types outside 0..7 build the knob with header).
    static std::unique_ptr<TouchSliderOverlayControl> createControl (const Data& data);

private:
    void showElementValue();
    void updateRange();

    std::unique_ptr<TouchSliderOverlayControl> control;
    std::unique_ptr<ConnectedElementHandle> handle;
};
