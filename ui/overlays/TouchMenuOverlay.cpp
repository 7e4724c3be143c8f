/*
 * Shows a menu as a stack of pages that slide in under a title bar, and ties such a menu to the
 * index of a data model element. The top of pageStack is the page in the list; opening a sub-menu
 * pushes, going back pops, and showItem rebuilds the stack to reach a given id. A choice travels
 * from the list through chooseItem and itemChosen to onItemChosen, which writes the element.
 * Changes of the element come back through valueChanged and move the tick. Item ids are element
 * indexes plus one, and -1 stands for leaving without a choice.
 */
#include "ui/overlays/TouchMenuOverlay.h"

#include "ui/model/ElementIndex.h"

TouchMenuOverlay::ListOverlayViewport::ListOverlayViewport (TouchList& l, juce::ComponentAnimator& a)
    : list (&l), animator (a)
{
    // False leaves the ownership of the list with the overlay.
    setViewedComponent (&l, false);
    setWantsKeyboardFocus (false);
    auto& bar = getTouchScrollBar().touchScrollBar;
    bar.setBackgroundColour (juce::Colour (34, 34, 36));
    bar.setThumbColour (juce::Colour (87, 90, 97));
    l.focusedRow.connect ([this] (int) { keepFocusedRowInView(); }, static_cast<TypedSignalListener<void>*> (this));
    dragScroller = std::make_unique<ViewportDragScroller> (this, 2);
}

TouchMenuOverlay::ListOverlayViewport::~ListOverlayViewport()
{
    // The scroller was given this viewport, so it goes first. The disconnect needs the same
    // receiver pointer that was used to connect.
    dragScroller.reset();
    list->focusedRow.disconnect (static_cast<TypedSignalListener<void>*> (this));
}

// Scrolls no further than needed: in a 240-pixel view at 0, row 4 spans 320 to 400 and moves the
// view to 160, while a row in full view moves nothing.
void TouchMenuOverlay::ListOverlayViewport::keepFocusedRowInView()
{
    const auto row = list->getRowBounds (list->focusedRow.get());
    const auto visible = getViewArea();

    if (row.getY() < visible.getY())
        setViewPosition (0, row.getY());
    else if (row.getBottom() > visible.getBottom())
        setViewPosition (0, row.getBottom() - visible.getHeight());
}

void TouchMenuOverlay::ListOverlayViewport::resized()
{
    TouchViewport::resized();
    keepFocusedRowInView();
}

//==============================================================================
TouchMenuOverlay::TouchMenuOverlay (bool withNumbers)
    : TouchMenuOverlay (withNumbers, juce::Desktop::getInstance().getAnimator())
{
}

TouchMenuOverlay::TouchMenuOverlay (bool withNumbers, juce::ComponentAnimator& animator)
    : TouchOverlay ({}), list (withNumbers), viewport (list, animator)
{
    titlebar.setIcon ({});
    addContent (&viewport);

    list.itemClicked.connect ([this] (int id) { chooseItem (id); }, receiver());
    list.subMenuRequested.connect ([this] (const MenuPage& page) { openSubMenu (page); }, receiver());
    list.backRequested.connect ([this] { goBack(); }, receiver());
    titlebar.backPressed.connect ([this] { goBack(); }, receiver());
    updateBackButton();
}

TouchMenuOverlay::~TouchMenuOverlay()
{
    // The menu is shared and may outlive this overlay, while its connections call into it.
    disconnectFromMenu();
    list.itemClicked.disconnect (receiver());
    list.subMenuRequested.disconnect (receiver());
    list.backRequested.disconnect (receiver());
    titlebar.backPressed.disconnect (receiver());
}

void TouchMenuOverlay::disconnectFromMenu()
{
    if (menu == nullptr)
        return;
    menu->selectedId.disconnect (receiver());
    menu->changed.disconnect (receiver());
}

void TouchMenuOverlay::setMenu (std::shared_ptr<Menu> newMenu)
{
    // Null is ignored and the present menu stays.
    if (newMenu == nullptr)
        return;

    pageStack.clear();
    // Must come before menu is replaced, since it works on the pointer still held.
    disconnectFromMenu();
    menu = std::move (newMenu);
    menu->selectedId.connect ([this] (int id) { showItem (id); }, receiver());
    // Shows the current selection at once, without the slide that menuChanged adds.
    showItem (menu->selectedId.get());
    menu->changed.connect ([this] { menuChanged(); }, receiver());
}

void TouchMenuOverlay::setSelectedItemId (int id)
{
    selectedItemId = id;

    if (pageStack.empty() || pageStack.back().item == nullptr)
        return;

    // Searches only the open page and never changes pages, unlike showItem. An id that is not on
    // it gives -1, which removes the tick.
    int row = -1;
    const auto& children = pageStack.back().item->children;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] != nullptr && children[i]->id == id)
        {
            row = (int) i;
            break;
        }
    list.setSelectedIndex (row);
}

namespace
{
// Depth-first search below the page on top of the stack; pushes the sub-menu pages on the way and pops
// those that did not hold the id. Answers the row within the page then on top, or -1.
int findRow (std::vector<MenuPage>& stack, int id)
{
    // Copied, not referenced: the push_back below may reallocate the stack and leave a reference
    // dangling.
    const auto page = stack.back().item;
    if (page == nullptr)
        return -1;

    for (size_t i = 0; i < page->children.size(); ++i)
    {
        const auto& child = page->children[i];
        if (child == nullptr)
            continue;

        // An item is compared before its children are searched, and the first match in depth-first
        // order wins when ids repeat.
        if (child->id == id)
            return (int) i;

        if (child->type == 1 && ! child->children.empty())
        {
            // On success the page stays pushed, so the stack holds the whole path. An id two
            // levels down at position 2 returns 2 with three pages stacked.
            stack.push_back ({ child, child->text });
            const int row = findRow (stack, id);
            if (row >= 0)
                return row;
            stack.pop_back();
        }
    }
    return -1;
}

int firstChildWithId (const std::shared_ptr<MenuItem>& page, int id)
{
    if (page != nullptr)
        for (size_t i = 0; i < page->children.size(); ++i)
            if (page->children[i] != nullptr && page->children[i]->id == id)
                return (int) i;
    return -1;
}
} // namespace

void TouchMenuOverlay::showItem (int id)
{
    selectedItemId = id;
    pageStack.clear();

    if (menu == nullptr || menu->root == nullptr)
        return;

    pageStack.push_back ({ menu->root, menu->root->text });
    // If the id is not found, every pushed page has been popped again and the root page is shown
    // without a tick.
    const int row = findRow (pageStack, id);
    const auto& top = pageStack.back();

    // setItems clears the highlight, so the tick has to be set after it.
    list.setItems (top.item, row);
    list.setSelectedIndex (firstChildWithId (top.item, id));
    title.set (top.title.toUpperCase());
    updateBackButton();
}

void TouchMenuOverlay::menuChanged()
{
    if (menu == nullptr)
        return;

    showItem (menu->selectedId.get());

    // Slide in over the content area; the list keeps its size.
    auto& holder = getContentHolder();
    const auto area = holder.getLocalBounds();
    viewport.setBounds (area.translated (-area.getWidth(), 0));
    viewport.getAnimator().animateComponent (&viewport, area, 1.0f, slideInMs, false, 0.0, 0.0, {});
}

void TouchMenuOverlay::chooseItem (int id)
{
    if (menu != nullptr)
    {
        // Let go before the emit, so that a selection change made in answer does not rebuild the
        // pages here. From then on the overlay follows no menu until setMenu is called.
        disconnectFromMenu();
        menu.reset();
    }
    itemChosen.emit (id);
}

void TouchMenuOverlay::openSubMenu (const MenuPage& page)
{
    pageStack.push_back (page);
    // The rows come before the layout, which reads their number and the focused row.
    list.setItems (page.item, 0);
    layoutContent (getContentHolder().getWidth(), getContentHolder().getHeight());
    title.set (page.title.toUpperCase());
}

void TouchMenuOverlay::goBack()
{
    // The root page is never popped.
    if (pageStack.size() < 2)
        return;

    // A copy, because pop_back destroys the entry and its text is still needed below.
    const auto popped = pageStack.back();
    pageStack.pop_back();
    const auto& top = pageStack.back();
    title.set (top.title.toUpperCase());

    const juce::String poppedText = popped.item != nullptr ? popped.item->text : juce::String();
    // Without a match the row stays one past the last child, which focusRow rejects, so no row
    // takes the keyboard. Otherwise the focus returns to the first child with the text of the page
    // just left.
    int row = top.item != nullptr ? (int) top.item->children.size() : 0;
    if (top.item != nullptr)
        for (size_t i = 0; i < top.item->children.size(); ++i)
            if (top.item->children[i] != nullptr && top.item->children[i]->text == poppedText)
            {
                row = (int) i;
                break;
            }

    list.setItems (top.item, row);
    layoutContent (getContentHolder().getWidth(), getContentHolder().getHeight());
}

void TouchMenuOverlay::layoutContent (int width, int height)
{
    viewport.setBounds (-width, 0, width, height);
    viewport.getAnimator().animateComponent (&viewport, { 0, 0, width, height }, 1.0f, slideInMs, false, 0.0, 0.0, {});

    // At least the full height, so that a short list still fills the area: three rows in 700
    // pixels give 700, twelve rows give 960.
    const int listHeight = std::max (height, list.getNumRows() * list.getRowHeight());
    // When title bar and list together exceed the overlay's height, 12 pixels are kept free for
    // the scroll bar: 426 becomes 414.
    const int listWidth = titlebarHeight + listHeight > getHeight() ? width - TouchViewport::scrollBarThickness : width;
    const juce::Rectangle<int> listBounds (0, 0, std::max (0, listWidth), listHeight);

    // setBounds does not call resized for unchanged bounds, so the rows are placed by a direct
    // call.
    if (list.getBounds() == listBounds)
        list.resized();
    else
        list.setBounds (listBounds);

    // Done last, since the resizing above may scroll too. Row 5 asks for position 400, within the
    // limits of the viewport.
    viewport.setViewPosition (0, list.getRowBounds (list.focusedRow.get()).getY());
    updateBackButton();
}

void TouchMenuOverlay::updateBackButton()
{
    titlebar.backButton.setVisible (pageStack.size() >= 2);
    // Lays the title bar out again now that the button may have appeared or gone.
    titlebar.resized();
}

//==============================================================================
TouchConnectableMenuOverlay::TouchConnectableMenuOverlay (const BoundsData& bounds, const Data& data, AssetMap&,
                                                          const ElementMap& elements,
                                                          const TouchOverlayActionList& actions,
                                                          TouchOverlaySupport& owner)
    : TouchConnectableOverlay (actions, &owner),
      ConnectableComponent (data.name, elements, bounds),
      accessor (elements.find (data.handleName), this)
{
    menu = buildMenu (accessor);
    overlay = std::make_unique<TouchMenuOverlay> (data.withNumbers);
    // Filled before itemChosen is connected, so nothing emitted meanwhile can count as a choice.
    overlay->setMenu (menu);

    overlay->itemChosen.connect ([this] (int id) { onItemChosen (id); }, receiver());
    overlay->lostFocus.connect ([this] { triggerFocusLost(); }, receiver());

    overlay->setBounds (0, 0, 426, 800);
    addAndMakeVisible (*overlay);
    // Clicks beside the overlay pass through this component; its children still receive theirs.
    setInterceptsMouseClicks (false, true);
}

TouchConnectableMenuOverlay::~TouchConnectableMenuOverlay()
{
    // Comes first because valueChanged uses overlay, which is released below.
    stopListening();
    overlay->itemChosen.disconnect (receiver());
    overlay->lostFocus.disconnect (receiver());
    menu.reset();
    overlay.reset();
}

std::shared_ptr<Menu> TouchConnectableMenuOverlay::buildMenu (const DataModelElementIndexAccessorBase& accessor)
{
    auto result = std::make_shared<Menu> (accessor.getName().toUpperCase());

    // Counted in 64 bits: an element with a maximum index near the integer limit must not wrap around.
    const std::int64_t count = (std::int64_t) accessor.getMaximumIndex() + 1;
    if (count <= 0 || count > maxElementListPositions)
        return result;

    for (std::int64_t i = 0; i < count; ++i)
    {
        const auto text = accessor.getTextForIndex ((int) i);
        // Positions without a text get no item but keep their id: with indexes 0 to 3 and no text
        // at 2, the ids are 1, 2 and 4. The id therefore leads back to the index, whatever the
        // row.
        if (text.isNotEmpty())
            result->root->addItem ((int) i + 1, text, true);
    }

    result->selectedId.set ((int) ((std::int64_t) accessor.getIndex() + 1));
    return result;
}

void TouchConnectableMenuOverlay::valueChanged (ElementPtr)
{
    overlay->setSelectedItemId ((int) ((std::int64_t) accessor.getIndex() + 1));
}

void TouchConnectableMenuOverlay::onItemChosen (int id)
{
    // A negative id leaves the element as it is; id 3 sets index 2. The gesture is opened and
    // closed around this single change.
    if (id >= 0)
    {
        accessor.setGestureActive (true);
        accessor.setIndex (id - 1);
        accessor.setGestureActive (false);
    }
    // Emitted with or without a choice, so both end in triggerFocusLost.
    overlay->lostFocus.emit();
}
