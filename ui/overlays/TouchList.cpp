/*
 * Turns one menu page into a column of touch rows and passes the user's choices to the list's
 * owner. Pointer, computer keyboard and hardware input arrive at a row, which reports a choice,
 * asks for a sub-menu or moves the focus. focusedRow is the shared focus state: a new value makes
 * the matching row grab the keyboard focus, and an enabled row then takes the hardware focus too.
 * setItems replaces the rows, so a signal handler may delete the very row that caused the signal.
 * The viewports at the end publish the visible area and supply the touch scroll bar.
 */
#include "ui/overlays/TouchList.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/Fonts.h"

#include <cmath>

namespace
{
const juce::Colour rowBackground { 34, 34, 36 };
const juce::Colour focusedRowBackground { 87, 90, 97 };
const juce::Colour separatorColour { 58, 58, 60 };
constexpr float rowFontHeight = 38.03f;
// A numbered row with this id shows "-" instead of its position.
constexpr int unnumberedId = 2147483647;
} // namespace

TouchList::ListItem::ListItem (TouchList& owner, const juce::String& t, const juce::Image* tick, int itemId,
                               int itemIndex, bool isEnabled, bool isNumbered, bool hasSeparator, bool opensSubMenu,
                               std::shared_ptr<MenuItem> sub)
    : list (&owner),
      tickImage (tick),
      text (t),
      enabled (isEnabled),
      id (itemId),
      index (itemIndex),
      numbered (isNumbered),
      separator (hasSeparator),
      subMenu (std::move (sub)),
      isSubMenu (opensSubMenu),
      arrowImage (embeddedImage ("list-arrow"))
{
    setWantsKeyboardFocus (true);
    // An opaque component has to cover its whole area; paint does so by starting with fillAll.
    setOpaque (true);
}

TouchList::ListItem::~ListItem() = default;

void TouchList::ListItem::setHighlighted (bool h)
{
    highlighted = h;
    repaint();
}

void TouchList::ListItem::activate()
{
    // The list's owner may rebuild the rows in answer, deleting this row: nothing of it is touched after the
    // call into the list.
    auto* owner = list;

    // Tested before the enabled flag: a sub-menu row asks for its page and never emits
    // itemClicked.
    if (isSubMenu)
    {
        owner->requestSubMenu (subMenu);
        return;
    }

    if (! enabled)
        return;

    // Set before the emit, because the answer may move the keyboard focus away and
    // focusOfChildComponentChanged would then report -1 after the real choice.
    owner->itemWasClicked = true;
    owner->itemClicked.emit (id);
}

void TouchList::ListItem::mouseUp (const juce::MouseEvent& e)
{
    // False after a drag, so scrolling the list by one of its rows chooses nothing.
    if (e.mouseWasClicked())
        activate();
}

bool TouchList::ListItem::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress (juce::KeyPress::upKey))
        return handleHWCommand (2);
    if (key == juce::KeyPress (juce::KeyPress::downKey))
        return handleHWCommand (3);
    if (key == juce::KeyPress (juce::KeyPress::returnKey))
    {
        activate();
        return true;
    }
    return false;
}

void TouchList::ListItem::focusGained (FocusChangeType)
{
    // A disabled row can hold the keyboard focus but not the hardware focus, so it keeps the plain
    // background.
    if (enabled)
        grabHWFocus();
    repaint();
}

void TouchList::ListItem::focusLost (FocusChangeType)
{
    repaint();
}

bool TouchList::ListItem::handleHWCommand (int command)
{
    // Copied because commands 0 and 1 may lead to setItems, which deletes this row.
    auto* owner = list;

    switch (command)
    {
        case 0: owner->backRequested.emit(); return true;
        case 1:
            if (isSubMenu)
                owner->requestSubMenu (subMenu);
            return true;
        case 2: owner->moveFocus (-1); return true;
        case 3: owner->moveFocus (1); return true;
        default: return false;
    }
}

void TouchList::ListItem::hwKeyPressed (int key)
{
    if (key == HWFocusable::confirmKey)
        activate();
}

void TouchList::ListItem::hwEncoderTurned (juce::int8 steps, bool)
{
    // The sign gives the direction: -2 aims two rows up, and moveFocus limits the target to the
    // list.
    list->moveFocus (steps);
}

void TouchList::ListItem::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (hasHWFocus() ? focusedRowBackground : rowBackground);

    const auto bold = Fonts::getTitilliumWeb (Fonts::Bold, rowFontHeight);
    const auto thin = Fonts::getTitilliumWeb (Fonts::Thin, rowFontHeight);

    // Fractions are cut off: a width of 426 gives m = 25 and x0 = 51, which leaves an unnumbered
    // label 426 - 50 - 51 = 325 pixels less the arrow width.
    const int m = (int) (w * 0.06);
    const int x0 = (int) (w * 0.12);

    int nw = 0;
    if (numbered)
    {
        if (id == unnumberedId)
            nw = 1;
        else
        {
            // Reserves three digits plus one for each digit of the id after the first: id 7
            // measures "999", id 42 measures "9999".
            juce::String digits ("999");
            for (int rest = id / 10; rest != 0; rest /= 10)
                digits << "9";
            nw = bold.getStringWidth (digits);
        }
    }

    g.setColour (juce::Colours::white);
    if (highlighted && tickImage != nullptr && tickImage->isValid())
        g.drawImageAt (*tickImage, w - m - tickImage->getWidth(), h / 2 - tickImage->getHeight() / 2);

    if (numbered)
    {
        g.setFont (bold.boldened());
        g.drawText (id == unnumberedId ? juce::String ("-") : juce::String (index + 1), x0, 0, nw, h,
                    juce::Justification::centredLeft, true);
    }

    // Taken off the label width in every row, with or without a sub-menu, so long labels end at
    // the same column.
    const int arrowWidth = arrowImage.isValid() ? arrowImage.getWidth() : 0;
    g.setFont (thin);
    g.setColour (enabled ? juce::Colours::white : juce::Colours::white.darker (0.5f));
    g.drawText (text, x0 + nw, 0, w - 2 * m - nw - x0 - arrowWidth, h, juce::Justification::centredLeft, true);

    if (separator)
    {
        g.setColour (separatorColour);
        g.drawHorizontalLine (h - 1, (float) (w * 0.12), (float) w);
    }

    if (isSubMenu && arrowImage.isValid())
        g.drawImageAt (arrowImage, w - m - arrowImage.getWidth(), (h - arrowImage.getHeight()) / 2);
}

//==============================================================================
TouchList::TouchList (bool numbers) : tickImage (embeddedImage ("list-tick")), withNumbers (numbers)
{
    setWantsKeyboardFocus (true);
    setOpaque (true);
    // Writes to focusedRow from setItems, setSelectedIndex and moveFocus move the keyboard focus
    // through this connection.
    focusedRow.connect ([this] (int row) { focusRow (row); }, this);
}

TouchList::~TouchList()
{
    // Rows hold raw pointers to this list and its tickImage, so they go while both still exist.
    removeAllChildren();
    rows.clear();
}

void TouchList::setItems (std::shared_ptr<MenuItem> page, int rowToFocus)
{
    removeAllChildren();
    rows.clear();
    rowIds.clear();
    highlightedRow = -1;
    itemWasClicked = false;

    if (page == nullptr)
        return;

    // Type 1 with children becomes a sub-menu row and type 0 a plain row; anything else, including
    // an empty sub-menu, gets no row.
    for (const auto& child : page->children)
    {
        if (child == nullptr)
            continue;

        const int index = (int) rowIds.size();

        if (child->type == 1 && ! child->children.empty())
            addRow (new ListItem (*this, child->text, &tickImage, child->id, index, true, false, false, true, child),
                    child->id);
        else if (child->type == 0)
            addRow (new ListItem (*this, child->text, &tickImage, child->id, index, child->enabled, false, false, false,
                                  nullptr),
                    child->id);
    }

    // A different row reaches focusRow through the focusedRow connection; the same row number,
    // such as 0 on two pages in turn, needs the direct call because the row object is new.
    if (rowToFocus != focusedRow.get())
        focusedRow.set (rowToFocus);
    else
        focusRow (rowToFocus);
}

void TouchList::addRow (ListItem* row, int id)
{
    rows.add (row);
    addAndMakeVisible (row);
    rowIds.insert (id);

    // The row is already in the array, hence the minus one: the third row starts at 160 with
    // 80-pixel rows.
    if (rowHeight > 0)
        row->setBounds (0, rowHeight * (rows.size() - 1), getWidth(), rowHeight);
}

void TouchList::setSelectedIndex (int row)
{
    // The old index may be -1, so it is checked first. A new index outside the list leaves no row
    // ticked.
    if (isValidRow (highlightedRow))
        rows[highlightedRow]->setHighlighted (false);

    highlightedRow = row;
    focusedRow.set (row);

    if (isValidRow (row))
        rows[row]->setHighlighted (true);
}

juce::Rectangle<int> TouchList::getRowBounds (int row) const
{
    return { 0, row * rowHeight, getWidth(), rowHeight };
}

bool TouchList::moveFocus (int delta)
{
    const int n = rows.size();
    const int f = focusedRow.get();
    if (n == 0)
        return true;

    // Looks for an enabled row from the target onwards: from row 1 with delta 1, a disabled row 2
    // leads to row 3.
    int d = f + delta;
    const int direction = delta >= 0 ? 1 : -1;

    for (;;)
    {
        d = juce::jlimit (0, n - 1, d);
        if (rows[d]->isItemEnabled())
            break;
        // A disabled row at either end stops the search and leaves the focus where it was.
        if (d == 0 || d == n - 1)
            return true;
        d += direction;
    }

    // Only the nearest enclosing controller is told, with the distance really moved, skipped rows
    // included.
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* controller = dynamic_cast<TouchFocusController*> (p))
        {
            controller->listFocusMoved (true, d - f);
            break;
        }

    // Adds whatever the controller call changed in focusedRow meanwhile; with no change this is
    // simply d.
    focusedRow.set (d + (focusedRow.get() - f));
    return true;
}

// Taking the pointer by value keeps the item alive when the answer deletes the row that held it.
// The title stays empty if no row has this item.
void TouchList::requestSubMenu (std::shared_ptr<MenuItem> item)
{
    if (item == nullptr)
        return;

    juce::String text;
    for (auto* row : rows)
        if (row->getSubMenu() == item)
        {
            text = row->getText();
            break;
        }

    subMenuRequested.emit (MenuPage { std::move (item), text });
}

void TouchList::focusRow (int row)
{
    // grabKeyboardFocus needs a component that is showing, so hidden rows and invalid indexes are
    // ignored.
    if (isValidRow (row) && rows[row]->isShowing())
        rows[row]->grabKeyboardFocus();
}

HWFocusable* TouchList::getDefaultHWFocusable()
{
    const int row = focusedRow.get();
    return isValidRow (row) ? static_cast<HWFocusable*> (rows[row]) : nullptr;
}

void TouchList::paintBelowFocusRing (juce::Graphics& g)
{
    g.fillAll (rowBackground);
}

void TouchList::focusGained (FocusChangeType)
{
    focusRow (focusedRow.get());

    if (rows.isEmpty())
        itemClicked.emit (-1);
}

// An id of -1 means the list was left without a choice.
void TouchList::focusOfChildComponentChanged (FocusChangeType cause)
{
    TouchHWFocusablesContainer::focusOfChildComponentChanged (cause);

    // Only keys taken by another component give the list up. The window losing the keys as a whole (the
    // window manager activating the host's frame as a press goes down, another application) leaves it
    // open: the press that follows is the user's choice, and the keys come back to the row with the window.
    if (! hasKeyboardFocus (true) && ! itemWasClicked && juce::Component::getCurrentlyFocusedComponent() != nullptr)
        itemClicked.emit (-1);
}

void TouchList::resized()
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}

//==============================================================================
ViewportWithPositionReporting::ViewportWithPositionReporting() = default;
ViewportWithPositionReporting::~ViewportWithPositionReporting() = default;

// The signal comes last, so its listeners read properties that are already up to date. A 0/0
// proportion is NaN and is not stored; 800 visible of 1600 gives 0.5.
void ViewportWithPositionReporting::visibleAreaChanged (const juce::Rectangle<int>& area)
{
    visibleX.set (area.getX());
    visibleY.set (area.getY());
    visibleWidth.set (area.getWidth());
    visibleHeight.set (area.getHeight());

    if (auto* viewed = getViewedComponent())
    {
        const float wq = (float) area.getWidth() / (float) viewed->getWidth();
        if (! std::isnan (wq))
            visibleWidthProportion.set (wq);

        const float hq = (float) area.getHeight() / (float) viewed->getHeight();
        if (! std::isnan (hq))
            visibleHeightProportion.set (hq);
    }

    visibleAreaMoved.emit();
}

//==============================================================================
TouchViewport::TouchViewport()
{
    // The base constructor cannot reach the override of createScrollBarComponent, so the bars are
    // made again here; otherwise touchScrollBar would stay null.
    recreateScrollbars();
    setScrollBarsShown (true, false, false, false);
    setScrollBarThickness (scrollBarThickness);
    setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
}

TouchViewport::~TouchViewport() = default;

juce::ScrollBar* TouchViewport::createScrollBarComponent (bool isVertical)
{
    if (! isVertical)
        return juce::Viewport::createScrollBarComponent (false);

    // The viewport owns the bar; touchScrollBar only points to it and is renewed whenever the bars
    // are recreated.
    auto* bar = new TouchJuceScrollBar (true);
    touchScrollBar = bar;
    return bar;
}
