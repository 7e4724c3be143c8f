#pragma once

#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/EditNumberSlider.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

// An edit-number slider over one element: it shows the element's own value text, a drag moves the element
// by its fine increment per pixel, and typed numbers are read in the element's display units.
class ConnectableEditNumberSlider : public ConnectableComponent, public ElementListener
{
public:
    using Data = ConnectableEditNumberSliderData;

    class SliderComponent : public EditNumberSlider, public EditNumberSliderListener
    {
    public:
        // The longest text the entry takes. Anything may be typed: the number is read at Return (enterText).
        static constexpr int maximumTypedLength = 16;

        SliderComponent (const juce::String& name, const ElementHandle& handle);
        ~SliderComponent() override;

        void configure();
        void updateText() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void editorShown (juce::TextEditor*) override;
        void textEditorReturnKeyPressed (juce::TextEditor&) override;
        using juce::Label::valueChanged;
        void valueChanged (EditNumberSlider&) override;

        // What Return with `text` in the editor does: the number the text begins with, read in the element's
        // display units, sets the nearest value the element takes (beyond its range, the nearer end) as one
        // gesture; a text that begins with no number, or names the value the element has, changes nothing.
        void enterText (const juce::String& text);

        // True between a press and its release once the press has changed the value (its gesture is open).
        bool isInPressGesture() const noexcept { return pressGestureOpen; }

    private:
        // A press opens the host's gesture at its first change of the value, so that a click (or the double
        // click that opens the text entry) sends the host no gesture without a change.
        void openPressGesture();
        void closePressGesture();

        const ElementHandle& handle;
        bool pressed = false;
        bool pressGestureOpen = false;
    };

    ConnectableEditNumberSlider (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                 const ElementMap& elements);
    ~ConnectableEditNumberSlider() override;

    SliderComponent& getSlider() noexcept { return *slider; }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;

    void resized() override;

private:
    std::unique_ptr<ConnectedElementHandle> handle;
    std::unique_ptr<SliderComponent> slider;
};
