/*
 * Builds a JUCE menu by recursion over an item's children: type 1 becomes a sub-menu, type 0 an
 * entry, and other types are skipped.
 */
#include "ui/model/popup/MenuPopup.h"

juce::PopupMenu toPopupMenu (const MenuItem& item)
{
    juce::PopupMenu popup;
    for (const auto& child : item.children)
    {
        if (child->text.isEmpty())
            continue;
        if (child->type == 1)
            popup.addSubMenu (child->text, toPopupMenu (*child), child->enabled);
        else if (child->type == 0)
            popup.addItem (child->id, child->text, child->enabled, false);
    }
    return popup;
}
