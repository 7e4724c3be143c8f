#pragma once

#include "ui/overlays/TouchNumericEditors.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchWidgetRecords.h"

// The full-screen numeric entry of a page: one element edited in its display units (through its text
// conversions and numeric input display data) by an advanced numeric editor and its keypad, under a
// titlebar with the element's name. Its "Focus Lost" actions run after "DO IT" and on a press on the
// titlebar. Message thread only.
class TouchConnectableNumericOverlay : public TouchConnectableOverlay, public ConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableNumericOverlayData;
    using Editor = TouchNumericEditorAdvancedOverlay<float, 0>;

    TouchConnectableNumericOverlay (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                    const ElementMap& elements, const TouchOverlayActionList& actions,
                                    TouchOverlaySupport& owner);
    ~TouchConnectableNumericOverlay() override;

    void valueChanged (ElementPtr) override { refreshValue(); }
    void rangeChanged (ElementPtr) override { configure(); }
    void textConversionChanged (ElementPtr) override { refreshValue(); }
    void nameChanged (ElementPtr) override {}
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { configure(); }

    void resized() override;

    Editor& getEditor() noexcept { return *editor; }
    TouchOverlayTitlebar& getTitlebar() noexcept { return titlebar; }

    // Takes the element's display data into the editor, then shows the element's value.
    void configure();
    // Shows the element's value (read back from its text) without writing anything.
    void refreshValue();

private:
    class TitlebarMouseListener : public juce::MouseListener
    {
    public:
        explicit TitlebarMouseListener (TouchConnectableNumericOverlay& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override { owner.triggerFocusLost(); }

    private:
        TouchConnectableNumericOverlay& owner;
    };

    void writeOut();
    Trackable* receiver() noexcept { return static_cast<TouchConnectableOverlay*> (this); }

    ConnectedElementHandle element;
    std::unique_ptr<Editor> editor;
    TouchOverlayTitlebar titlebar;
    TitlebarMouseListener titlebarMouseListener { *this };
};
