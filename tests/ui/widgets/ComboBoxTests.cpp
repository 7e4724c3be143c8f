/*
 * Tests the drop-down widgets and the menus that list presets. A combo box bound to a scripted
 * element gets one item per step of the element's range, and its selection and the element's value
 * follow each other. Preset menus are built from small in-memory lists, then turned into text so
 * that nesting, order and ids can be compared in one string. Item ids start at 1 throughout, since
 * JUCE uses 0 for no selection.
 */
#include "MouseWidgetFakes.h"

#include "ui/lookandfeel/QrxLookAndFeel.h"
#include "ui/widgets/ConnectableComboBox.h"
#include "ui/widgets/PluginPresetComponent.h"
#include "ui/widgets/PresetMenus.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
std::unique_ptr<ConnectableComboBox> makeBox (ElementPtr element)
{
    // Static, because the returned box outlives this call and was built with a reference to the
    // map. The map stays empty, so sharing it between tests carries no state over.
    static FakeAssetMap assets;
    ConnectableComboBox::Data data;
    auto box = std::make_unique<ConnectableComboBox> (absoluteBounds (100, 20), data, assets,
                                                      elementsOf ({ { "Data", std::move (element) } }));
    box->setSize (100, 20);
    return box;
}

struct Presets : GroupedPresetList
{
    struct Entry
    {
        juce::String group, subgroup, name;
    };

    // The index counts from 0 and is not checked. The list has no count of its own, so the caller
    // must pass a number no larger than the entries present.
    juce::String getPresetGroupName (int i) const override { return entries[(size_t) i].group; }
    juce::String getPresetSubgroupName (int i) const override { return entries[(size_t) i].subgroup; }
    juce::String getPresetDisplayName (int i) const override { return entries[(size_t) i].name; }

    std::vector<Entry> entries;
};

struct Programs : ProgramListSource
{
    bool hasInstance() const override { return instance; }
    int getNumPrograms() const override { return (int) names.size(); }
    int getCurrentProgram() const override { return current; }
    juce::String getProgramName (int i) const override { return names[(size_t) i]; }
    // Null means there is no grouping, and the menu falls back to the flat program names. When
    // grouped is set, presets.entries needs one entry per name, as the count comes from names.
    const GroupedPresetList* getGroupedPresets() const override { return grouped ? &presets : nullptr; }

    bool instance = true;
    bool grouped = false;
    int current = 0;
    std::vector<juce::String> names;
    Presets presets;
};

// The menu's entries as text: items as "id:name", sub-menus as "name[...]".
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    // The iterator stays on one level by default; deeper levels are reached by the recursive call,
    // which keeps their brackets in the right place.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else
            parts.add (juce::String (item.itemID) + ":" + item.text);
    }
    return parts.joinIntoString (",");
}
} // namespace

TEST (ConnectableComboBox, FillsOneItemPerStepAndSelectsTheValue)
{
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.25);
    element->value = 0.5;
    auto box = makeBox (element);
    auto& combo = box->getComboBox();

    // Range 0 to 1 in steps of 0.25 gives 1 / 0.25 + 1 = 5 items, both ends included. The value
    // 0.5 is step index 2 and so has id 3.
    ASSERT_EQ (combo.getNumItems(), 5);
    EXPECT_EQ (combo.getItemText (0), "0.00");
    EXPECT_EQ (combo.getItemText (4), "1.00");
    EXPECT_EQ (combo.getSelectedId(), 3);

    element->hostSets (0.25);
    EXPECT_EQ (combo.getSelectedId(), 2);
}

TEST (ConnectableComboBox, ChoosingWritesTheIndexInOneGesture)
{
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.25);
    auto box = makeBox (element);

    // Id 4 is step index 3, and 3 * 0.25 = 0.75 is written. The synchronous notification makes the
    // write happen before the log is read.
    box->getComboBox().setSelectedId (4, juce::sendNotificationSync);

    EXPECT_EQ (element->log, juce::StringArray ({ "begin", "value 0.7500", "end" }));
    EXPECT_EQ (box->getComboBox().getSelectedId(), 4);
}

TEST (ConnectableComboBox, ElementsWithoutTextsOrWithTooManyStepsGiveAnEmptyBox)
{
    auto noTexts = ScriptedElement::make ({ 0.0, 1.0 }, 0.25);
    noTexts->hasTexts = false;
    // A step of 1.0e-9 would ask for about a billion items, so the box has to give up before it
    // starts filling.
    auto tiny = ScriptedElement::make ({ 0.0, 1.0 }, 1.0e-9);
    auto invalid = ScriptedElement::make ({ 0.0, 1.0 }, 0.25);
    invalid->valid = false;

    for (const auto& element : { noTexts, tiny, invalid })
    {
        auto box = makeBox (element);
        EXPECT_EQ (box->getComboBox().getNumItems(), 0);
        EXPECT_EQ (box->getComboBox().getSelectedId(), 0);
    }
}

TEST (ConnectableComboBox, RefillsWhenTheElementBecomesValid)
{
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.5);
    element->valid = false;
    auto box = makeBox (element);
    EXPECT_EQ (box->getComboBox().getNumItems(), 0);

    // Becoming valid must rebuild the items as well as the selection, because the list was left
    // empty earlier: 1 / 0.5 + 1 = 3 items.
    element->setValidity (true, true);
    EXPECT_EQ (box->getComboBox().getNumItems(), 3);
    EXPECT_EQ (box->getComboBox().getSelectedId(), 1);
}

TEST (PresetMenus, GroupsAndSubgroupsInOrderOfFirstMention)
{
    Presets presets;
    // Ids follow the position in the list, not in the menu: "e" is fifth and keeps id 5 inside x,
    // although S was opened by the first entry. An entry without a group goes to the top level,
    // and a subgroup without a group becomes a top-level sub-menu.
    presets.entries = { { "S", "", "a" }, { "S", "", "b" },  { "B", "", "c" },
                        { "", "", "d" },  { "S", "x", "e" }, { "", "y", "f" } };

    juce::PopupMenu menu;
    createGroupedPresetsMenu (menu, presets, (int) presets.entries.size(), 1);
    EXPECT_EQ (describe (menu), "S[1:a,2:b,x[5:e]],B[3:c],4:d,y[6:f]");
}

TEST (PresetMenus, ProgramsMenuIsFlatOrGroupedAndEmptyWithoutAnInstance)
{
    Programs programs;
    programs.names = { "One", "", "Three" };
    // An empty name is shown as "<?>" and keeps its place, so the id of the next program does not
    // shift.
    EXPECT_EQ (describe (createProgramsMenu (programs)), "1:One,2:<?>,3:Three");

    programs.grouped = true;
    // The names differ in case from the flat ones, which shows that the grouped menu takes its
    // labels from the preset list.
    programs.presets.entries = { { "G", "", "one" }, { "G", "", "two" }, { "", "", "three" } };
    EXPECT_EQ (describe (createProgramsMenu (programs)), "G[1:one,2:two],3:three");

    programs.instance = false;
    EXPECT_EQ (createProgramsMenu (programs).getNumItems(), 0);
}

TEST (PluginPresetComponent, FillsItsBoxWithGroupedPresets)
{
    PluginPresetComponent bar;
    bar.setSize (200, 20);
    EXPECT_EQ (bar.getUpDownButton().getBounds(), juce::Rectangle<int> (0, 0, 18, 20));
    // The arrows take 18 pixels and one more is left as a gap, so the box starts at 19 and gets
    // 200 - 19 = 181.
    EXPECT_EQ (bar.getComboBox().getBounds(), juce::Rectangle<int> (19, 0, 181, 20));
    EXPECT_EQ (bar.getComboBox().getName(), "presetCombo");

    Programs programs;
    programs.grouped = true;
    programs.names = { "one", "two", "three" };
    programs.presets.entries = { { "G", "", "one" }, { "H", "", "two" }, { "G", "", "three" } };
    // Program index 2 must select id 3, even though "three" is listed second in the menu, inside
    // G.
    programs.current = 2;

    fillPresetComboBox (bar.getComboBox(), programs);
    EXPECT_EQ (describe (*bar.getComboBox().getRootMenu()), "G[1:one,3:three],H[2:two]");
    EXPECT_EQ (bar.getComboBox().getSelectedId(), 3);
    EXPECT_EQ (bar.getComboBox().getText(), "three");

    // Filling again without an instance has to clear the items left from the first call.
    programs.instance = false;
    fillPresetComboBox (bar.getComboBox(), programs);
    EXPECT_EQ (bar.getComboBox().getNumItems(), 0);
}

TEST (PluginPresetComponent, ArrowsSignalTheirClicks)
{
    UpDownButton arrows;
    arrows.setSize (18, 20);
    EXPECT_EQ (arrows.getPreviousButton().getBounds(), juce::Rectangle<int> (0, 0, 18, 10));
    EXPECT_EQ (arrows.getNextButton().getBounds(), juce::Rectangle<int> (0, 10, 18, 10));
    EXPECT_EQ (arrows.getPreviousButton().getTooltip(), "Previous preset");
    EXPECT_EQ (arrows.getNextButton().getTooltip(), "Next preset");

    juce::StringArray heard;
    struct Receiver : TypedSignalListener<void>
    {
    } receiver;
    // The lambdas refer to heard, which is declared before the connections are made.
    arrows.previousClicked.connect ([&] { heard.add ("previous"); }, &receiver);
    arrows.nextClicked.connect ([&] { heard.add ("next"); }, &receiver);

    // Calls the click handler directly with the next button first, so that a handler ignoring
    // which button it was given would fail the order check.
    arrows.buttonClicked (&arrows.getNextButton());
    arrows.buttonClicked (&arrows.getPreviousButton());
    EXPECT_EQ (heard, juce::StringArray ({ "next", "previous" }));

    const auto up = UpDownButton::arrowImage (true);
    EXPECT_EQ (up.getWidth(), 7);
    EXPECT_EQ (up.getHeight(), 4);
    // The arrow is widest at the bottom, so its middle is solid there while the top left corner
    // stays empty. A downward arrow would cover that corner. The limit of 200 leaves room for
    // softened edges.
    EXPECT_GT (up.getPixelAt (3, 3).getAlpha(), 200);
    EXPECT_EQ (up.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (ExtendedComboBox, PopupRowsAre25PixelsHigh)
{
    QrxLookAndFeel look;
    ExtendedComboBox box ("b", ExtendedComboBox::Style::standard, -1, juce::Colours::white, juce::Font (13.0f));
    box.setLookAndFeel (&look);
    juce::Label label;

    // Asks for the popup options directly, so that no menu has to be opened.
    EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (box, label).getStandardItemHeight(), 25);
    EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), juce::Colour (40, 40, 43));
    EXPECT_EQ (box.findColour (juce::ComboBox::arrowColourId), juce::Colours::white);
    // Detaches the look before it is destroyed; JUCE asserts if a LookAndFeel is deleted while a
    // component still uses it.
    box.setLookAndFeel (nullptr);
}
