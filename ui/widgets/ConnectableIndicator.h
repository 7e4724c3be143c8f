#pragma once

#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

// An on/off picture that lights when its element reaches a value: alone above half its range, in a group
// when the element stands at the indicator's own step.
class ConnectableIndicator : public ConnectableComponent, public ElementListener, public TypedSignalListener<void>
{
public:
    using Data = ConnectableIndicatorData;

    ConnectableIndicator (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableIndicator() override;

    bool isLit() const noexcept { return lit; }

    // Whether an indicator lights for `value`: `d` is the element's fine increment, (min, max) its range.
    static bool litFor (double value, ElementRange range, double d, double indicatorId, double numInGroup);

    void valueChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;
    void paint (juce::Graphics&) override;

private:
    void update();

    std::unique_ptr<ConnectedElementHandle> handle;
    double indicatorId;
    double numIndicatorsInGroup;
    juce::Image onImage;
    juce::Image offImage;
    bool lit = false;
};

// A fixed decoration: a down arrow, or nothing for another type.
class ConnectableDecorator : public ConnectableComponent
{
public:
    using Data = ConnectableDecoratorData;

    ConnectableDecorator (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableDecorator() override;

    juce::Component* getDecoration() const noexcept { return decoration.get(); }
    void resized() override;

private:
    std::unique_ptr<juce::Component> decoration;
    Data::DecoratorType type;
};
