/*
 * Checks how an element with a limited number of positions is turned into a menu tree, how that
 * tree becomes a juce popup, and how selection flows both ways. The element's texts and paths
 * shape the nodes, its value sets selectedId, and setting selectedId writes the value back if the
 * element is enabled. Most tests flatten the tree with describe and compare one string. The last
 * one covers a Menu filled by hand, without an element behind it.
 */
#include "FakeElements.h"

#include "ui/model/Menu.h"
#include "ui/model/popup/MenuPopup.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
// The range 0 to 3 with a step of 1 gives four positions, one for each text.
std::shared_ptr<FakeElement> fourChoices (double value)
{
    return makeFake (
        { .name = "Mode", .range = { 0.0, 3.0 }, .fine = 1.0, .value = value, .texts = { "A", "B", "C", "D" } });
}

// "Text(id)" per item, "Text[...]" per sub-menu, "-" for a disabled node.
std::string describe (const MenuItem& item)
{
    std::string text;
    for (const auto& child : item.children)
    {
        if (! text.empty())
            text += " ";
        // An empty, disabled node therefore reads as a bare dash before its id, as in "-(2)".
        text += child->text.toStdString() + (child->enabled ? "" : "-");
        text += child->type == 1 ? "[" + describe (*child) + "]" : "(" + std::to_string (child->id) + ")";
    }
    return text;
}

TEST (MenuFromElement, FlatChoicesGiveOneItemPerPosition)
{
    auto element = fourChoices (2.0);
    const DataModelToMenuItem menu (element);
    ASSERT_TRUE (menu.valid.get());
    EXPECT_EQ (menu.menu.get()->text, "Mode");
    EXPECT_EQ (describe (*menu.menu.get()), "A(1) B(2) C(3) D(4)");
    // Item ids are the position plus one, so the value 2.0 selects id 3. That leaves 0 free to
    // mean that nothing is selected.
    EXPECT_EQ (menu.selectedId.get(), 3);
    EXPECT_TRUE (menu.enabled.get());
}

TEST (MenuFromElement, PathsShareSubMenusOnlyWhileConsecutive)
{
    // The fourth path returns to Mod after Delay came between, so it opens a second Mod sub-menu.
    // Merging it into the first would move item 4 ahead of item 3 and break the element's order.
    auto element = makeFake (
        { .name = "Effect",
          .range = { 0.0, 3.0 },
          .fine = 1.0,
          .texts = { "a", "b", "c", "d" },
          .paths = { { "Mod", "Chorus" }, { "Mod", "Flanger" }, { "Delay", "Tape" }, { "Mod", "Phaser" } } });
    const DataModelToMenuItem menu (element);
    const auto root = menu.menu.get();
    EXPECT_EQ (describe (*root), "Mod[Chorus(1) Flanger(2)] Delay[Tape(3)] Mod[Phaser(4)]");
    ASSERT_NE (root->findItem (4), nullptr);
    EXPECT_EQ (root->findItem (4)->text, "Phaser");
    EXPECT_EQ (root->findItem (99), nullptr);
    // Sub-menu nodes answer to id -1; the lookup finds one of the Mod nodes and not the root,
    // whose text is Effect.
    EXPECT_EQ (root->findItem (-1)->text, "Mod");
}

TEST (MenuFromElement, EmptyTextGivesADisabledItemThatThePopupLeavesOut)
{
    // The gap keeps its id 2, so C stays at 3 and ids still match positions. Only the popup drops
    // the node, and it does not renumber the rest.
    auto element = makeFake ({ .name = "Sparse", .range = { 0.0, 2.0 }, .fine = 1.0, .texts = { "A", "", "C" } });
    const DataModelToMenuItem menu (element);
    EXPECT_EQ (describe (*menu.menu.get()), "A(1) -(2) C(3)");

    const auto popup = toPopupMenu (*menu.menu.get());
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 1, "A" }, { 3, "C" } }));
}

TEST (MenuFromElement, PopupKeepsSubMenus)
{
    MenuItem root;
    auto sub = root.addSubMenu ("Mod", true);
    sub->addItem (1, "Chorus", true);
    // A disabled item that has a text stays in the popup, which is why the sub-menu below still
    // counts two items.
    sub->addItem (2, "Flanger", false);
    root.addItem (3, "Dry", true);

    const auto popup = toPopupMenu (root);
    juce::PopupMenu::MenuItemIterator it (popup);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Mod");
    ASSERT_NE (it.getItem().subMenu, nullptr);
    EXPECT_EQ (it.getItem().subMenu->getNumItems(), 2);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 3);
    EXPECT_FALSE (it.next());
}

TEST (MenuFromElement, SelectingAnItemWritesTheElementOnlyWhenEnabled)
{
    auto element = fourChoices (0.0);
    DataModelToMenuItem menu (element);
    menu.gestureActive.set (true);
    // Id 3 is written back as position 2. The gesture flag set around it reaches the element as a
    // begin and an end.
    menu.selectedId.set (3);
    menu.gestureActive.set (false);
    EXPECT_EQ (element->getValue(), 2.0);
    EXPECT_EQ (element->gestures, (std::vector<bool> { true, false }));

    auto disabled = makeFake (
        { .range = { 0.0, 3.0 }, .fine = 1.0, .value = 0.0, .texts = { "A", "B", "C", "D" }, .enabled = false });
    DataModelToMenuItem disabledMenu (disabled);
    // The element refuses the choice, but selectedId keeps the 3 it was given, so the two may
    // differ on a disabled element.
    disabledMenu.selectedId.set (3);
    EXPECT_EQ (disabled->getValue(), 0.0);
    EXPECT_EQ (disabledMenu.selectedId.get(), 3);
}

TEST (MenuFromElement, FollowsTheElement)
{
    auto element = fourChoices (1.0);
    const DataModelToMenuItem menu (element);
    element->setValue (3.0);
    EXPECT_EQ (menu.selectedId.get(), 4);

    element->changeTexts ({ "W", "X", "Y", "Z" });
    EXPECT_EQ (describe (*menu.menu.get()), "W(1) X(2) Y(3) Z(4)");

    // Becoming invalid resets the selection to 0. The count is taken first to show that this reset
    // is not written back to the element as if the user had chosen it.
    const auto writes = element->setValueCalls;
    element->changeValidity (false, false);
    EXPECT_FALSE (menu.valid.get());
    EXPECT_EQ (menu.menu.get(), nullptr);
    EXPECT_EQ (menu.selectedId.get(), 0);
    EXPECT_EQ (element->setValueCalls, writes);
}

TEST (MenuFromElement, MissingElementIsNotOffered)
{
    const DataModelToMenuItem menu (nullptr);
    EXPECT_FALSE (menu.valid.get());
    EXPECT_EQ (menu.menu.get(), nullptr);
    EXPECT_EQ (menu.selectedId.get(), 0);
}

TEST (MenuFromElement, AFinelySteppedElementIsNotOfferedAsAMenu)
{
    struct Case
    {
        double fine;
        bool offered;
    };
    // A step of 1/4095 over the range 0 to 1 makes 4096 positions, the most that is still offered.
    // At 1/4096 there would be 4097, and the menu stays empty.
    for (const auto& c : { Case { 1.0 / 4095.0, true }, Case { 1.0 / 4096.0, false }, Case { 1e-9, false } })
    {
        auto element = makeFake ({ .range = { 0.0, 1.0 }, .fine = c.fine, .value = 0.5 });
        const DataModelToMenuItem menu (element);
        EXPECT_EQ (menu.valid.get(), c.offered) << c.fine;
        EXPECT_EQ (menu.menu.get() != nullptr, c.offered) << c.fine;
        if (c.offered)
        {
            EXPECT_EQ (menu.menu.get()->children.size(), 4096u);
        }
        element->setValue (0.25);
        // Without a menu, value changes must not produce a selection either, so the id stays 0.
        EXPECT_EQ (menu.selectedId.get() != 0, c.offered) << c.fine;
    }
}

TEST (HandMadeMenu, ClearKeepsTheTitleAndResetsTheSelection)
{
    Menu menu ("Presets");
    menu.root->addItem (1, "Init", true);
    int changes = 0, selections = 0;
    TypedSignalListener<void> receiver;
    menu.changed.connect ([&] { ++changes; }, &receiver);
    menu.selectedId.connect ([&] (int) { ++selections; }, &receiver);

    menu.clear();
    EXPECT_EQ (menu.root->text, "Presets");
    EXPECT_TRUE (menu.root->children.empty());
    EXPECT_EQ (changes, 1);
    // Nothing was selected yet, so clearing sends changed but no selection. Later, setting 1 and
    // clearing back to -1 account for the two counted selections.
    EXPECT_EQ (selections, 0);

    menu.selectedId.set (1);
    menu.clear();
    EXPECT_EQ (menu.selectedId.get(), -1);
    EXPECT_EQ (selections, 2);
}
} // namespace
