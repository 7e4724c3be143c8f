#pragma once

#include "ui/overlays/TouchNumericEditors.h"
#include "ui/overlays/TouchOverlayTitlebar.h"
#include "ui/widgets/OverlaySupport.h"

// A compact numeric field (caption and value) that opens a full-screen editing overlay around its own
// advanced editor and keypad on a double tap, a long press, a digit or the confirm key. The two editors
// mirror each other's values. Only the int form exists. Message thread only.
template <typename T, int Variant = 0>
class TouchNumericEditorWithOverlay : public TouchNumericEditorBase<T, Variant>, public TouchTargettable
{
public:
    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 800;

    TouchNumericEditorWithOverlay (TouchOverlaySupport* support, T minimum, T maximum, const juce::String& caption,
                                   int layoutStyle);
    ~TouchNumericEditorWithOverlay() override;

    int layoutStyle;
    float headerHeightProportion;
    float valueHeightProportion;
    float headerFontHeight = 20.0f;
    float valueFontHeight = 34.0f;
    int headerJustification = juce::Justification::left;
    int valueJustification = juce::Justification::left;
    juce::Label headerLabel { "headerLabel" };

    void rangeChanged() override;
    void setStepSize (T s) override;
    void setFineStepSize (T s) override;
    void doubleTapped() override { openOverlay(); }
    void longPressed() override { doubleTapped(); }
    void hwKeyPressed (int key) override;
    void touchTargetChanged() override;

    // Gestures of the attached target: drags and taps do nothing here.
    void touchDoubleTapped() override { this->doubleTapped(); }
    void touchLongPressed (bool insideTarget) override
    {
        if (insideTarget)
            this->longPressed();
    }
    void touchReleased (const TouchEvent&) override { this->gestureEnded(); }

    void setVisible (bool shouldBeVisible) override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void openOverlay();
    void closeOverlay();
    // Closes unless the overlay or one of its children holds the keyboard focus.
    void closeUnlessFocusInside();

    bool isOverlayShown() const noexcept { return overlayShown; }
    TouchNumericEditorAdvancedOverlay<T, Variant>& getOverlayEditor() noexcept { return overlayEditor; }
    juce::Component& getOverlayContainer() noexcept { return overlayContainer; }
    TouchOverlayTitlebar& getOverlayTitlebar() noexcept { return overlayTitlebar; }
    TouchTarget& getMinusTarget() noexcept { return minusTarget; }
    TouchTarget& getEditorTarget() noexcept { return editorTarget; }
    TouchTarget& getPlusTarget() noexcept { return plusTarget; }
    juce::Component& getMouseEater() noexcept { return mouseEater; }

private:
    class TitlebarMouseListener : public juce::MouseListener
    {
    public:
        explicit TitlebarMouseListener (TouchNumericEditorWithOverlay& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override { owner.closeOverlay(); }

    private:
        TouchNumericEditorWithOverlay& owner;
    };

    class DummyMouseEater : public juce::Component
    {
    };

    Trackable* receiver() noexcept
    {
        return static_cast<TypedSignalListener<void>*> (static_cast<UIControl<T>*> (this));
    }
    Trackable* overlayReceiver() noexcept { return &overlayConnections; }
    void updateTargetVisibility();

    TouchOverlaySupport* overlaySupport;
    TitlebarMouseListener titlebarMouseListener { *this };
    DummyMouseEater mouseEater;
    TouchTarget minusTarget { TouchGesturesProcessor::allGestures };
    TouchTarget editorTarget { TouchGesturesProcessor::allGestures };
    TouchTarget plusTarget { TouchGesturesProcessor::allGestures };
    TouchNumericEditorAdvancedOverlay<T, Variant> overlayEditor;
    TouchOverlayTitlebar overlayTitlebar;
    bool overlayShown = false;
    juce::Component overlayContainer;
    // The receiver of the connections that live only while the overlay is shown.
    TypedSignalListener<void> overlayConnections;
};

extern template class TouchNumericEditorWithOverlay<int, 0>;
