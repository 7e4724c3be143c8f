#pragma once

#include "ui/model/Menu.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The pop-up menu for the children of `item`: items and sub-menus in order, those with an empty text left
// out. Nothing is ticked; whoever shows the menu passes the selection in its options.
juce::PopupMenu toPopupMenu (const MenuItem& item);
