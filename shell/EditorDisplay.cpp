#include "shell/EditorDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

bool isEditorDisplayAvailable()
{
    // Without a display named, JUCE would try display :0: a host with no display asked for none.
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;
    // The desktop connects on first use and lists no screen when the display cannot be opened.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
