#pragma once

#include "ui/model/IndexAccessors.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/FilmStripPainter.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

using VisibilitySource = Property<bool, LockingPolicies::UIThreadOnly>;

// One frame of a film strip stretched over the component, over an optional fill colour. The frame shown
// stays loaded while the visibility source is true.
class FilmStripImage : public juce::Component, public TypedSignalListener<void>
{
public:
    FilmStripImage (FilmStripPainter painter, juce::Colour colour, VisibilitySource* visibilitySource);
    ~FilmStripImage() override;

    // The frame shown, kept within 0 .. the frame count.
    Property<unsigned, LockingPolicies::RecursiveMutexLocking> frameIndex { 0u };
    void setFrameIndex (unsigned index);

    bool isHoldingFrame() const noexcept { return heldFrame != nullptr; }

    void paint (juce::Graphics&) override;

private:
    void hold (bool visible);

    VisibilitySource* visibilitySource;
    juce::Colour colour;
    FilmStripPainter painter;
    std::shared_ptr<void> heldFrame;
};

// A picture, or one frame of a film strip chosen by an element.
class ConnectableImageComponent : public ConnectableComponent
{
public:
    using Data = ConnectableImageComponentData;

    ConnectableImageComponent (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableImageComponent() override;

    juce::Component* getImageChild() const noexcept { return child.get(); }
    void resized() override;

private:
    std::unique_ptr<juce::Component> child;
};
