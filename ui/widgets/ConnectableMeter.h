#pragma once

#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

// A level meter of three pictures (inactive, peak, RMS) and up to three level elements, with a peak-hold
// mark. It repaints only the strips whose bars changed.
class ConnectableMeter : public ConnectableComponent, public ElementListener
{
public:
    using Data = ConnectableMeterData;
    using Direction = Data::Direction;

    ConnectableMeter (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableMeter() override;

    // The level 0..1 of a handle: its value's place in the display range (0 for an empty range or a value
    // that is not a number), turned round when inverted; an invalid element reads 1 inverted, else 0.
    static double levelOf (const ElementHandle& handle, bool invert);

    // The bar of a level in a meter of `size`, and the hold mark of a level (`holdSize` thick).
    static juce::Rectangle<int> barRectangle (Direction direction, double level, juce::Point<int> size);
    static juce::Rectangle<int> holdRectangle (Direction direction, double level, juce::Point<int> size, int holdSize);

    // The bounding box of the area covered by exactly one of the two rectangles.
    static juce::Rectangle<int> changedArea (juce::Rectangle<int> before, juce::Rectangle<int> after);

    double getPeakLevel() const noexcept { return peakLevel; }
    double getRmsLevel() const noexcept { return rmsLevel; }
    double getHoldLevel() const noexcept { return holdLevel; }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;
    void paint (juce::Graphics&) override;

private:
    void update();

    Direction direction;
    bool invert;
    juce::Image inactiveImage;
    juce::Image peakImage;
    juce::Image rmsImage;
    int peakHoldSize;
    juce::Colour peakHoldColour;
    std::unique_ptr<ConnectedElementHandle> peakHandle;
    std::unique_ptr<ConnectedElementHandle> rmsHandle;
    std::unique_ptr<ConnectedElementHandle> holdHandle;
    double peakLevel = 0.0;
    double rmsLevel = 0.0;
    double holdLevel = 0.0;
    juce::Rectangle<int> paintedPeak, paintedRms, paintedHold;
};
