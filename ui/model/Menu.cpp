/*
 * Builds menu trees, by hand or from an element's positions, and keeps one such tree in step with
 * its element. Most element notifications lead to refresh(), which rebuilds the tree and sets the
 * properties; a value change only moves `selectedId`. In the other direction, changes of
 * `selectedId` and `gestureActive` reach the element through the accessor. refresh() blocks that
 * direction while it runs, so its own property writes are not taken for choices made in the menu.
 */
#include "ui/model/Menu.h"

#include "ui/model/ElementIndex.h"

std::shared_ptr<MenuItem> MenuItem::addItem (int itemId, juce::String itemText, bool itemEnabled)
{
    auto item = std::make_shared<MenuItem>();
    item->text = std::move (itemText);
    item->id = itemId;
    item->enabled = itemEnabled;
    item->type = 0;
    children.push_back (item);
    return item;
}

std::shared_ptr<MenuItem> MenuItem::addSubMenu (juce::String subMenuText, bool subMenuEnabled)
{
    auto item = std::make_shared<MenuItem>();
    item->text = std::move (subMenuText);
    item->id = -1;
    item->enabled = subMenuEnabled;
    item->type = 1;
    children.push_back (item);
    return item;
}

// The node the search starts from is not tested itself. Sub-menus made by addSubMenu() share id
// -1, so searching for -1 finds the first of them.
std::shared_ptr<MenuItem> MenuItem::findItem (int itemId) const
{
    for (const auto& child : children)
    {
        if (child->id == itemId)
            return child;
        if (auto found = child->findItem (itemId))
            return found;
    }
    return nullptr;
}

Menu::Menu (juce::String title) : root (std::make_shared<MenuItem>())
{
    root->text = std::move (title);
}

void Menu::clear()
{
    root->children.clear();
    // Handlers run while selectedId still holds the old id; the selection is dropped only
    // afterwards.
    changed.emit();
    selectedId.set (-1);
}

std::shared_ptr<MenuItem> buildMenu (const DataModelElementIndexAccessorBase& accessor)
{
    auto root = std::make_shared<MenuItem>();
    root->text = accessor.getName();

    // Past the list limit (a finely stepped element) the menu stays empty rather than growing without end.
    const auto positions64 = (std::int64_t) accessor.getMaximumIndex() + 1;
    if (positions64 > maxElementListPositions)
        return root;
    const int positions = (int) positions64;

    // The entries of the previous index's path with the node made or reused for each.
    juce::StringArray previousPath;
    std::vector<std::shared_ptr<MenuItem>> previousNodes;

    for (int index = 0; index < positions; ++index)
    {
        const auto path = accessor.getTextAlternativesForIndex (index);
        std::vector<std::shared_ptr<MenuItem>> nodes;
        auto parent = root;

        int entry = 0;
        const int last = path.size() - 1;
        // Reuses the sub-menus shared with the previous path. The paths A/x, A/y, B/z give one
        // sub-menu A holding ids 1 and 2, and a sub-menu B holding id 3. The last entry is left
        // out, so equal paths still get an item each. Only the previous path is compared, so an A
        // that returns after B starts a new sub-menu.
        while (entry < last && entry < previousPath.size() && entry < (int) previousNodes.size()
               && path[entry] == previousPath[entry] && previousNodes[(size_t) entry]->type == 1)
        {
            parent = previousNodes[(size_t) entry];
            nodes.push_back (parent);
            ++entry;
        }

        // An empty path has last = -1 and adds nothing, while an empty text adds a disabled entry.
        for (; entry <= last; ++entry)
        {
            const auto& text = path[entry];
            if (entry < last)
            {
                parent = parent->addSubMenu (text, text.isNotEmpty());
                nodes.push_back (parent);
            }
            else
            {
                nodes.push_back (parent->addItem (index + 1, text, text.isNotEmpty()));
            }
        }

        // Path and nodes are replaced together, because the reuse loop reads both with the same
        // entry number.
        previousPath = path;
        previousNodes = std::move (nodes);
    }

    return root;
}

DataModelToMenuItem::DataModelToMenuItem (ElementPtr element) : accessor (std::move (element), this)
{
    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    connections[0].set (selectedId.connect ([this] (int id) { onSelectedIdChanged (id); }, receiver));
    connections[1].set (gestureActive.connect ([this] (bool active) { onGestureActiveChanged (active); }, receiver));
    setConnectionsBlocked (blocked);
    // Comes after connecting; refresh() blocks the connections, so the initial selection is not
    // written back to the element.
    refresh();
}

DataModelToMenuItem::~DataModelToMenuItem()
{
    TypedSignalListener<void>::detachTrackers();
    ElementListener::stopListening();
}

void DataModelToMenuItem::setConnectionsBlocked (bool shouldBlock)
{
    for (auto& connection : connections)
        if (connection)
            connection->setBlocked (shouldBlock);
}

bool DataModelToMenuItem::offered() const
{
    if (! accessor.isValid())
        return false;
    // Widened before adding 1, since the largest int would overflow.
    const auto positions = (std::int64_t) accessor.getMaximumIndex() + 1;
    return positions <= maxElementListPositions;
}

void DataModelToMenuItem::refresh()
{
    // Only the outermost call sets and lifts the block. A nested refresh, started by a handler of
    // a property set below, must not lift it early.
    const bool blockedHere = ! blocked;
    if (blockedHere)
    {
        blocked = true;
        setConnectionsBlocked (true);
    }

    if (offered())
    {
        // The tree is set before the selection, so a handler of selectedId can find the item in
        // the new tree. Index 2 is selected as id 3.
        menu.set (buildMenu (accessor));
        valid.set (true);
        enabled.set (accessor.isEnabled());
        gestureActive.set (false);
        selectedId.set (accessor.getIndex() + 1);
    }
    else
    {
        // `valid` falls first and the tree goes last, so handlers called in between do not see a
        // valid state with no menu.
        valid.set (false);
        enabled.set (false);
        selectedId.set (0);
        gestureActive.set (false);
        menu.set (nullptr);
    }

    if (blockedHere)
    {
        blocked = false;
        setConnectionsBlocked (false);
    }
}

void DataModelToMenuItem::valueChanged (ElementPtr)
{
    if (! offered())
        return;
    selectedId.set (accessor.getIndex() + 1);
}

void DataModelToMenuItem::onSelectedIdChanged (int id)
{
    if (enabled.get())
        accessor.setIndex (id - 1);
}

void DataModelToMenuItem::onGestureActiveChanged (bool active)
{
    if (enabled.get())
        accessor.setGestureActive (active);
}
