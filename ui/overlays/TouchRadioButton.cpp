#include "ui/overlays/TouchRadioButton.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include <cmath>

namespace
{
const juce::Colour headerTextColour { 85, 89, 91 };
const juce::Colour itemLineColour { 128, 130, 133 };
const juce::Colour selectedFillColour { 199, 206, 209 };
const juce::Colour selectedLineColour { 53, 52, 55 };
constexpr float itemFontHeight = 20.0f;
constexpr float headerFontHeight = 20.0f / Fonts::titilliumHeightToPoints;

// Round to the nearest integer, halves to the even neighbour.
int roundHalfEven (float v)
{
    return (int) std::nearbyint (v);
}
} // namespace

template <typename T>
TouchRadioButton<T>::TouchRadioButton (int numColumns, int style, const juce::String& caption, const juce::Colour& bracket)
    : TouchButtonContainerComponent (this, 1), columns (numColumns), headerStyle (style), bracketColour (bracket)
{
    headerLabel.setText (caption, juce::dontSendNotification);
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (false, true);

    if (showsCaption())
    {
        headerLabel.setColour (juce::Label::textColourId, headerTextColour);
        headerLabel.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 10.0f));
        headerLabel.setJustificationType (juce::Justification::centred);
        headerLabel.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (headerLabel);
    }
}

template <typename T>
TouchRadioButton<T>::~TouchRadioButton()
{
    // The buttons go first, while the group they report to is whole.
    items.clear();
}

template <typename T>
void TouchRadioButton<T>::addItem (const juce::String& caption, T itemValue, int cell, std::function<void (bool)> onChange)
{
    for (const auto& item : items)
        if (item.value == itemValue)
            return;

    const auto text = caption.toUpperCase();
    auto* normalFace = new TouchTextImageComponent (text, 9, juce::Colours::transparentBlack, itemLineColour,
                                                    Fonts::SemiBold, itemFontHeight, juce::Justification::centred);
    auto* pressedFace = new TouchTextImageComponent (text, 9, selectedFillColour, selectedLineColour, Fonts::SemiBold,
                                                     itemFontHeight, juce::Justification::centred);
    auto button = std::make_unique<TouchDrawableToggleButton> (caption, normalFace, pressedFace, std::move (onChange));
    auto* b = button.get();

    b->setRadioBehaviour (true);
    b->releasedSignal.connect ([this, b] { itemReleased (b); }, static_cast<UIControl<T>*> (this));
    b->addMouseListener (this, false);

    bool cellTaken = false;
    for (const auto& item : items)
        cellTaken = cellTaken || item.cell == cell;

    items.push_back (RadioItem { itemValue, std::move (button), cell, ! cellTaken });

    if (cellTaken)
    {
        addChildComponent (b);
    }
    else
    {
        addAndMakeVisible (b);
        ++visibleItemCount;
    }

    if (itemValue == this->value.get())
        b->value.set (b->constrain (true));
}

template <typename T>
TouchDrawableToggleButton* TouchRadioButton<T>::getItemButton (int index) const
{
    if (index < 0 || index >= (int) items.size())
        return nullptr;
    return items[(size_t) index].button.get();
}

template <typename T>
TouchDrawableToggleButton* TouchRadioButton<T>::getButtonForValue (const T& v) const
{
    for (const auto& item : items)
        if (item.value == v)
            return item.button.get();
    return nullptr;
}

template <typename T>
typename TouchRadioButton<T>::RadioItem* TouchRadioButton<T>::selectedItem()
{
    for (auto& item : items)
        if (item.value == this->value.get())
            return &item;
    return nullptr;
}

template <typename T>
void TouchRadioButton<T>::itemReleased (TouchDrawableToggleButton* button)
{
    if (auto* selected = selectedItem())
    {
        // Choosing the selected item again changes nothing.
        if (selected->button.get() == button)
            return;
        selected->button->value.set (selected->button->constrain (false));
    }

    for (auto& item : items)
        if (item.button.get() == button)
        {
            this->editValue (item.value);
            return;
        }
}

template <typename T>
void TouchRadioButton<T>::valueChanged()
{
    for (auto& item : items)
    {
        auto& b = *item.button;
        if (item.value == this->value.get())
        {
            b.value.set (b.constrain (true));
            setPressedButton (&b);
        }
        else
        {
            b.value.set (b.constrain (false));
            b.setShowsDown (false);
        }
    }
}

template <typename T>
void TouchRadioButton<T>::handleRadioMouseDown (const TouchEvent& e)
{
    if (auto* selected = selectedItem())
    {
        setPressedButton (selected->button.get());
        selected->button->setShowsDown (true);
    }
    handleMouseDown (e);
    grabKeyboardFocus();
}

template <typename T>
void TouchRadioButton<T>::draggedOutside()
{
    if (auto* selected = selectedItem())
    {
        setPressedButton (selected->button.get());
        selected->button->setShowsDown (true);
    }
}

template <typename T>
void TouchRadioButton<T>::visibilityChanged()
{
    if (auto* selected = selectedItem())
        setPressedButton (selected->button.get());
}

template <typename T>
bool TouchRadioButton<T>::hitTest (int x, int y)
{
    if (! isEnabled())
        return false;
    return juce::Component::hitTest (x, y);
}

template <typename T>
void TouchRadioButton<T>::setVisible (bool shouldBeVisible)
{
    // An item that shares its cell with an earlier one stays hidden, so only one button shows per cell.
    for (auto& item : items)
        item.button->setVisible (shouldBeVisible && item.shown);
    juce::Component::setVisible (shouldBeVisible);
}

template <typename T>
void TouchRadioButton<T>::enablementChanged()
{
    const bool enabled = isEnabled();
    for (auto& item : items)
        if (auto* target = item.button->getTouchTarget())
            target->setVisible (isVisible() && enabled);

    if (enabled)
        for (auto* child : getChildren())
            child->setEnabled (true);

    setAlpha (enabled ? 1.0f : 0.3f);
}

template <typename T>
float TouchRadioButton<T>::topBracketY() const
{
    const int bh = items.empty() ? 0 : items.front().button->getHeight();
    return (float) (int) ((float) bh * headerShareOfStyle()) + 0.5f;
}

template <typename T>
void TouchRadioButton<T>::paint (juce::Graphics& g)
{
    if (items.empty() || ! drawsBracket())
        return;

    const float w = (float) getWidth();
    const float top = topBracketY();
    const float bottom = bottomBracketY();
    TouchLookAndFeel::drawRoundedConnector (g, bracketColour, 1.0f, 0.5f, top, w - 1.0f, top, true, 3, 5.0f, 5.0f);
    TouchLookAndFeel::drawRoundedConnector (g, bracketColour, 1.0f, 0.5f, bottom, w - 1.0f, bottom, false, 3, 5.0f, 5.0f);
}

template <typename T>
void TouchRadioButton<T>::focusGained (FocusChangeType)
{
    repaint();
    focusGainedSignal.emit();
}

template <typename T>
void TouchRadioButton<T>::focusLost (FocusChangeType)
{
    repaint();
    focusLostSignal.emit();
}

template <typename T>
void TouchRadioButton<T>::resized()
{
    if (items.empty())
        return;

    const float c = headerShareOfStyle();
    int gridColumns = 1;
    int gridRows = 1;
    if (columns == 0)
    {
        gridColumns = visibleItemCount;
        gridRows = 1;
    }
    else if (columns == 1)
    {
        gridColumns = 1;
        gridRows = visibleItemCount;
    }
    else
    {
        gridColumns = columns;
        gridRows = (visibleItemCount + columns - 1) / columns;
    }
    gridColumns = juce::jmax (1, gridColumns);
    gridRows = juce::jmax (1, gridRows);

    const float cellWidth = (float) (getWidth() - 6) / (float) gridColumns;
    const float cellHeight = (float) (getHeight() - 6) / ((float) gridRows + c);

    headerLabel.setBounds (0, 0, getWidth(), (int) (cellHeight / 5.0f));

    // Walk the cells row by row until every item has its place.
    std::size_t placed = 0;
    int maxCell = 0;
    for (const auto& item : items)
        maxCell = juce::jmax (maxCell, item.cell);

    for (int cell = 0; cell <= maxCell && placed < items.size(); ++cell)
    {
        int column = cell;
        int row = 0;
        if (columns == 1)
        {
            column = 0;
            row = cell;
        }
        else if (columns >= 2)
        {
            column = cell % columns;
            row = cell / columns;
        }

        const float x = 3.0f + (float) column * cellWidth;
        const float y = 3.0f + c * cellHeight + (float) row * cellHeight;
        const int left = roundHalfEven (x);
        const int top = roundHalfEven (y);
        const int width = roundHalfEven (x + cellWidth - (float) left + 0.000000015f);
        const int height = roundHalfEven (y + cellHeight - (float) top + 0.000000015f);

        for (auto& item : items)
            if (item.cell == cell)
            {
                item.button->setBounds (left, top, width, height);
                ++placed;
            }
    }

    headerLabel.setFont (headerLabel.getFont().withHeight (headerFontHeight));
}

template <typename T>
TouchTarget* TouchRadioButton<T>::outermostTarget (bool byX) const
{
    TouchTarget* best = nullptr;
    for (const auto& item : items)
        if (auto* target = item.button->getTouchTarget())
        {
            const int pos = byX ? target->getX() : target->getY();
            // On equal positions the later item's target wins.
            if (best == nullptr || pos <= (byX ? best->getX() : best->getY()))
                best = target;
        }
    return best;
}

template <typename T>
TouchTarget* TouchRadioButton<T>::getLeftmostTouchTarget()
{
    return outermostTarget (true);
}

template <typename T>
TouchTarget* TouchRadioButton<T>::getTopmostTouchTarget()
{
    return outermostTarget (false);
}

template class TouchRadioButton<bool>;
template class TouchRadioButton<TouchEnvelopeType>;
