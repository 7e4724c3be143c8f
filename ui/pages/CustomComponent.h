#pragma once

#include "ui/pages/ActionHandlerFactory.h"
#include "ui/pages/ComponentDefinitions.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"

#include <utility>
#include <vector>

// A component action kind with the function it runs.
using ActionHandlerList = std::vector<std::pair<int, ActionHandler>>;

// A group of components placed by a custom definition: paints its focussed or unfocussed background
// (colour, then image) and runs its definition's actions on mouse presses.
class CustomComponent : public ConnectableComponent
{
public:
    CustomComponent (const juce::String& name, const BoundsData& bounds, ActionHandlerList actions, AssetMap& assets,
                     const CustomComponentBackground& background, const ElementMap& elements,
                     const juce::String& handleName, bool ignoreMousePresses, bool disableCoarseDataWheel);
    ~CustomComponent() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    const ActionHandlerList& getActions() const noexcept { return actions; }
    const juce::String& getHandleName() const noexcept { return handleName; }
    bool isCoarseDataWheelDisabled() const noexcept { return disableCoarseDataWheel; }

private:
    void run (int kind);

    ActionHandlerList actions;
    CustomComponentBackground background;
    // The backgrounds are one-frame film strips, loaded when first painted.
    std::shared_ptr<FilmStripPainter::SharedInterface> focussedImage, unfocussedImage;
    juce::String handleName;
    bool disableCoarseDataWheel;
};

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
