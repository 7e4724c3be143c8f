#pragma once

#include "runtime/Signal.h"
#include "ui/model/IndexAccessors.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// One node of a menu tree: an item (type 0) with its id, or a sub-menu (type 1, id -1) with children in
// display order.
struct MenuItem
{
    juce::String text;
    int id = -1;
    bool enabled = true;
    int type = 1;
    std::vector<std::shared_ptr<MenuItem>> children;

    std::shared_ptr<MenuItem> addItem (int itemId, juce::String itemText, bool itemEnabled);
    std::shared_ptr<MenuItem> addSubMenu (juce::String subMenuText, bool subMenuEnabled);
    // Depth first, each child's own id before its sub-tree; empty when absent.
    std::shared_ptr<MenuItem> findItem (int itemId) const;
};

// A menu the touch widgets fill by hand.
struct Menu
{
    explicit Menu (juce::String title);

    // Removes every item below the root (the title stays), tells `changed`, and selects nothing (-1).
    void clear();

    std::shared_ptr<MenuItem> root;
    Property<int, LockingPolicies::UIThreadOnly> selectedId { -1 };
    // Called with the chosen item id; set by the widget that shows the menu.
    std::function<void (int)> onChosen;
    Signal<void, LockingPolicies::RecursiveMutexLocking> changed;
};

// The tree of one element's index positions: item ids are index + 1, sub-menus come from the element's text
// paths. Empty when the element has no positions; the accessor must be valid.
std::shared_ptr<MenuItem> buildMenu (const DataModelElementIndexAccessorBase& accessor);

// Keeps a menu tree and its selection in step with an element. An element that is missing, not valid, or
// has more positions than a list may hold is not offered: `valid` false, `menu` empty, `selectedId` 0.
// Selecting an item is: `gestureActive` true, `selectedId` the chosen id, `gestureActive` false.
class DataModelToMenuItem : public ElementListener, public TypedSignalListener<void>
{
public:
    explicit DataModelToMenuItem (ElementPtr element);
    ~DataModelToMenuItem() override;

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr) override { refresh(); }
    void textConversionChanged (ElementPtr) override { refresh(); }
    void nameChanged (ElementPtr) override { refresh(); }
    void enablementChanged (ElementPtr) override { refresh(); }
    void elementChanged (ElementPtr) override { refresh(); }

    ConstProperty<std::shared_ptr<MenuItem>, DataModelToMenuItem, LockingPolicies::UIThreadOnly> menu;
    Property<int, LockingPolicies::UIThreadOnly> selectedId { 0 };
    Property<bool, LockingPolicies::UIThreadOnly> enabled { false };
    Property<bool, LockingPolicies::UIThreadOnly> valid { false };
    Property<bool, LockingPolicies::UIThreadOnly> gestureActive { false };

private:
    void refresh();
    bool offered() const;
    void setConnectionsBlocked (bool shouldBlock);
    void onSelectedIdChanged (int id);
    void onGestureActiveChanged (bool active);

    DataModelElementIndexAccessor accessor;
    bool blocked = false;
    std::array<SignalConnection, 2> connections;
};
