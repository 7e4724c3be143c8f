#pragma once

#include "ui/overlays/TouchButtonContainerComponent.h"
#include "ui/widgets/TouchMultiTargettable.h"
#include "ui/widgets/WidgetEnums.h"

#include <functional>
#include <memory>
#include <vector>

// A group of toggle buttons laid out as a row, a column or a grid, each standing for one value of T; the
// button of the group's `value` is on, every other one off. A finger may slide across the items: the item
// it is lifted on is chosen and reported through `valueEdited`. An optional caption sits above the items
// and thin bracket lines above and below them. Message thread only.
template <typename T>
class TouchRadioButton : public TouchButtonContainerComponent, public TouchMultiTargettable, public UIControl<T>
{
public:
    // Header styles: 0 bracket only, 1 caption and bracket, 2 caption only, anything else neither.
    // columns: 0 one row, 1 one column, n >= 2 a grid of n columns.
    TouchRadioButton (int columns, int headerStyle, const juce::String& caption, const juce::Colour& bracketColour);
    ~TouchRadioButton() override;

    static constexpr float headerShare = 0.309f;

    Signal<void, LockingPolicies::RecursiveMutexLocking> focusGainedSignal;
    Signal<void, LockingPolicies::RecursiveMutexLocking> focusLostSignal;
    juce::Label headerLabel { "headerLabel" };

    // Adds a choice shown at grid place `cell` (counted row by row; must not be negative). A value that is
    // already present is ignored; an item whose cell is taken joins the group hidden.
    void addItem (const juce::String& caption, T itemValue, int cell, std::function<void (bool)> onChange);

    int getNumItems() const noexcept { return (int) items.size(); }
    int getVisibleItemCount() const noexcept { return visibleItemCount; }
    TouchDrawableToggleButton* getItemButton (int index) const;
    // The button standing for `v`; null when no item has that value.
    TouchDrawableToggleButton* getButtonForValue (const T& v) const;
    int getColumnsSetting() const noexcept { return columns; }
    int getHeaderStyle() const noexcept { return headerStyle; }
    juce::Colour getBracketColour() const noexcept { return bracketColour; }

    // Where the bracket lines are drawn (y of the top and of the bottom line).
    float topBracketY() const;
    float bottomBracketY() const { return (float) getHeight() - 0.5f; }
    bool drawsBracket() const noexcept { return headerStyle == 0 || headerStyle == 1; }
    bool showsCaption() const noexcept { return headerStyle == 1 || headerStyle == 2; }

    // The pointer-down of the group as it arrives from an item or a touch target.
    void handleRadioMouseDown (const TouchEvent& e);

    void mouseDown (const juce::MouseEvent& e) override { handleRadioMouseDown (TouchEvent::fromMouseEvent (e)); }
    void setVisible (bool shouldBeVisible) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    void draggedOutside() override;

    void valueChanged() override;

    TouchTarget* getLeftmostTouchTarget() override;
    TouchTarget* getTopmostTouchTarget() override;

private:
    struct RadioItem
    {
        T value;
        std::unique_ptr<TouchDrawableToggleButton> button;
        int cell = 0;
        // Whether the item owns its cell (the first item placed there); the others stay hidden.
        bool shown = false;
    };

    void itemReleased (TouchDrawableToggleButton* button);
    RadioItem* selectedItem();
    float headerShareOfStyle() const noexcept { return showsCaption() ? headerShare : 0.0f; }
    TouchTarget* outermostTarget (bool byX) const;

    int columns;
    int headerStyle;
    juce::Colour bracketColour;
    std::vector<RadioItem> items;
    int visibleItemCount = 0;
};

extern template class TouchRadioButton<bool>;
extern template class TouchRadioButton<TouchEnvelopeType>;
