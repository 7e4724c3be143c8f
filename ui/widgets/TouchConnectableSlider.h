#pragma once

#include "ui/widgets/AssetMap.h"
#include "ui/widgets/TouchBarSliders.h"
#include "ui/widgets/TouchConnectableButton.h"

// A touch slider bound to an element: a header bar slider, a mixer-pad bar slider or a vertical knob-type
// control, painted by the record's slider type. It never opens an overlay.
class TouchConnectableSlider : public NullOverlaySupport, public TargettableConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableSliderData;

    TouchConnectableSlider (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~TouchConnectableSlider() override;

    void valueChanged (ElementPtr) override { showElementValue(); }
    void rangeChanged (ElementPtr) override { updateRange(); }
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { updateRange(); }
    void textConversionChanged (ElementPtr) override { showElementValue(); }
    void nameChanged (ElementPtr) override;

    void resized() override;
    void parentHierarchyChanged() override;

    TouchSliderWithOverlay<double, double>& getControl() noexcept { return *control; }

private:
    void showElementValue();
    void updateRange();

    std::unique_ptr<ConnectedElementHandle> handle;
    std::unique_ptr<TouchSliderWithOverlay<double, double>> control;
};
