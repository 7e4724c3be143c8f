#pragma once

#include "ui/overlays/TextEditField.h"
#include "ui/overlays/TouchAlphaNumericKeyboard.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchWidgetRecords.h"

// The rename panel of a page: a titlebar "Rename " + the element's name, a text field holding that name
// (all selected) and the on-screen text keyboard. A confirmed name is set through the element's naming
// rules; then the "Focus Lost" actions run. Message thread only.
class TouchConnectableTextEditorOverlay : public TouchConnectableOverlay, public ConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableTextEditorOverlayData;

    // Hands the text field's new input to the element's own filter.
    class NameSetterDataAdapter : public juce::TextEditor::InputFilter
    {
    public:
        explicit NameSetterDataAdapter (std::shared_ptr<ElementInterface::NameSetterDataInterface> data)
            : nameSetter (std::move (data))
        {
        }
        juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

    private:
        std::shared_ptr<ElementInterface::NameSetterDataInterface> nameSetter;
    };

    TouchConnectableTextEditorOverlay (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                       const ElementMap& elements, const TouchOverlayActionList& actions,
                                       TouchOverlaySupport& owner);
    ~TouchConnectableTextEditorOverlay() override;

    bool canBeFocussed() override { return handle.canSetName(); }
    void resized() override;

    void onTextEntered (const juce::String& text);

    TouchAlphaNumericKeyboard& getKeyboard() noexcept { return *keyboard; }
    TextEditField& getTextField() noexcept { return *textField; }
    TouchOverlayTitlebar& getTitlebar() noexcept { return *titlebar; }
    bool hasNameFilter() const noexcept { return nameFilter != nullptr; }

private:
    class TitlebarMouseListener : public juce::MouseListener
    {
    public:
        explicit TitlebarMouseListener (TouchConnectableTextEditorOverlay& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override { owner.triggerFocusLost(); }

    private:
        TouchConnectableTextEditorOverlay& owner;
    };

    Trackable* receiver() noexcept { return static_cast<TouchConnectableOverlay*> (this); }

    ConnectedElementHandle handle;
    std::unique_ptr<TouchAlphaNumericKeyboard> keyboard;
    std::unique_ptr<TextEditField> textField;
    std::unique_ptr<TouchOverlayTitlebar> titlebar;
    std::unique_ptr<TitlebarMouseListener> titlebarMouseListener;
    std::unique_ptr<NameSetterDataAdapter> nameFilter;
};
