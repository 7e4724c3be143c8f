#pragma once

#include "ui/widgets/AssetMap.h"
#include "ui/widgets/TouchConnectableButton.h"
#include "ui/widgets/TouchConnectableLabel.h"
#include "ui/widgets/TouchKnobs.h"

// A touch knob bound to an element: turning it writes the element inside a gesture, and element changes
// (automation, presets, other widgets) turn it back. Its look follows the record's knob type.
class TouchConnectableKnob : public TargettableConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableKnobData;

    TouchConnectableKnob (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~TouchConnectableKnob() override;

    void valueChanged (ElementPtr) override { showElementValue(); }
    void rangeChanged (ElementPtr) override { updateRange(); }
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { updateRange(); }
    void textConversionChanged (ElementPtr) override { showElementValue(); }
    void nameChanged (ElementPtr) override {}

    void resized() override;
    void parentHierarchyChanged() override;

    TouchKnobControl& getControl() noexcept { return *control; }
    TouchConnectableLabel* getValueLabel() noexcept { return label.get(); }
    const ElementHandle& getHandle() const noexcept { return *handle; }

private:
    void showElementValue();
    void updateRange();

    NullOverlaySupport nullOverlaySupport;
    std::unique_ptr<TouchKnobControl> control;
    std::unique_ptr<TouchConnectableLabel> label;
    std::unique_ptr<ConnectedElementHandle> handle;
};
