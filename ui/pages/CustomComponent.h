#pragma once

#include "ui/pages/ActionHandlerFactory.h"
#include "ui/pages/ComponentDefinitions.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableButton.h"
#include "ui/widgets/ConnectableComponent.h"

#include <utility>
#include <vector>

// A component action kind with the function it runs.
using ActionHandlerList = std::vector<std::pair<int, ActionHandler>>;

// The outline and background a focus component paints.
class TouchFocusComponent : public juce::Component
{
public:
    TouchFocusComponent (juce::Colour background, juce::Colour outline, float backgroundInset, float outlineThickness);
    void paint (juce::Graphics& g) override;

private:
    juce::Colour backgroundColour, outlineColour;
    float backgroundInset, outlineThickness;
};

// Marks the focussed area of a page: a connectable component showing a TouchFocusComponent over itself.
class TouchConnectableFocusComponent : public ConnectableComponent
{
public:
    TouchConnectableFocusComponent (const BoundsData& bounds, const TouchConnectableFocusComponentData& data,
                                    const ElementMap& elements);
    ~TouchConnectableFocusComponent() override;

    void resized() override;
    TouchFocusComponent* getFocusComponent() const noexcept { return focus.get(); }

private:
    std::unique_ptr<TouchFocusComponent> focus;
};
