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
        // Accepts only what keeps the editor's text a number in the display range with at most the
        // display's decimal places.
        class NumericDisplayDataInputFilter : public juce::TextEditor::InputFilter
        {
        public:
            explicit NumericDisplayDataInputFilter (
                std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> displayData);

            juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;

            // The same rule on plain texts: the editor's text, its selection and the typed input.
            juce::String filter (const juce::String& editorText, const juce::String& selectedText,
                                 const juce::String& newInput) const;

        private:
            std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> displayData;
        };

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

        // The filter installed in the open editor; null while none is (no display data).
        NumericDisplayDataInputFilter* getInputFilter() const noexcept { return filter.get(); }

        // What Return with `text` in the editor does.
        void enterText (const juce::String& text);

    private:
        const ElementHandle& handle;
        std::unique_ptr<NumericDisplayDataInputFilter> filter;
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
