#pragma once

#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/FilmStripKnob.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

// The film-strip knob of the mouse-driven pages bound to one element: turning it writes the element inside
// a gesture, and element changes (automation, presets, other widgets) turn it back.
class ConnectableKnob : public ConnectableComponent, public ElementListener, public juce::Slider::Listener
{
public:
    using Data = ConnectableKnobData;

    ConnectableKnob (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableKnob() override;

    FilmStripKnobWithReset& getKnob() noexcept { return *knob; }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void resized() override;

private:
    void update();

    std::unique_ptr<FilmStripKnobWithReset> knob;
    std::unique_ptr<ConnectedElementHandle> handle;
};
