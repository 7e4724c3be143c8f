/*
 * Builds the preset menus and fills the preset box from them. Grouped presets are first collected
 * in a tree of MenuNode objects and then copied into a juce::PopupMenu, because one group's
 * presets may be scattered through the list. Item ids carry the program index plus an offset, so
 * an id still leads to its program however the groups rearrange the order.
 */
#include "ui/widgets/PresetMenus.h"

#include <vector>

namespace
{
// A menu being built: items and sub-menus in the order they first appear.
struct MenuNode
{
    struct Entry
    {
        int itemId = 0; // 0 for a sub-menu
        juce::String text;
        std::unique_ptr<MenuNode> subMenu;
    };

    MenuNode& subMenuNamed (const juce::String& name)
    {
        // Only sub-menus are compared, so a preset with the same text as a group is not mistaken
        // for it.
        for (auto& entry : entries)
            if (entry.subMenu != nullptr && entry.text == name)
                return *entry.subMenu;

        entries.push_back ({ 0, name, std::make_unique<MenuNode>() });
        // The node lives on the heap, so this reference stays valid when the entries vector grows.
        return *entries.back().subMenu;
    }

    void addTo (juce::PopupMenu& menu) const
    {
        for (const auto& entry : entries)
        {
            if (entry.subMenu == nullptr)
            {
                menu.addItem (entry.itemId, entry.text, true, false);
                continue;
            }

            juce::PopupMenu sub;
            // The sub-menu is filled before it is added, because the menu takes it by value.
            entry.subMenu->addTo (sub);
            menu.addSubMenu (entry.text, sub, true);
        }
    }

    std::vector<Entry> entries;
};
} // namespace

void createGroupedPresetsMenu (juce::PopupMenu& menu, const GroupedPresetList& presets, int count, int firstItemId)
{
    MenuNode top;

    for (int i = 0; i < count; ++i)
    {
        auto* node = &top;
        const auto group = presets.getPresetGroupName (i);
        const auto subgroup = presets.getPresetSubgroupName (i);

        if (group.isNotEmpty())
            node = &node->subMenuNamed (group);
        // A subgroup without a group becomes a sub-menu at the top level.
        if (subgroup.isNotEmpty())
            node = &node->subMenuNamed (subgroup);

        // With groups A, B, A and firstItemId 1, sub-menu A holds ids 1 and 3 and sub-menu B holds
        // id 2.
        node->entries.push_back ({ firstItemId + i, presets.getPresetDisplayName (i), nullptr });
    }

    top.addTo (menu);
}

juce::PopupMenu createProgramsMenu (const ProgramListSource& source)
{
    juce::PopupMenu menu;
    if (! source.hasInstance())
        return menu;

    const int count = source.getNumPrograms();

    if (const auto* presets = source.getGroupedPresets())
    {
        createGroupedPresetsMenu (menu, *presets, count, 1);
        return menu;
    }

    for (int i = 0; i < count; ++i)
    {
        const auto name = source.getProgramName (i);
        menu.addItem (i + 1, name.isEmpty() ? juce::String ("<?>") : name, true, false);
    }

    return menu;
}

void fillPresetComboBox (juce::ComboBox& box, const ProgramListSource& source)
{
    box.clear (juce::dontSendNotification);
    if (! source.hasInstance())
        return;

    *box.getRootMenu() = createProgramsMenu (source);

    // JUCE uses id 0 for no selection, so ids start at 1 and program 4 has id 5, matching
    // createProgramsMenu.
    const int current = source.getCurrentProgram();
    box.setSelectedId (current + 1, juce::dontSendNotification);
    box.setText (source.getProgramName (current), juce::dontSendNotification);
}
