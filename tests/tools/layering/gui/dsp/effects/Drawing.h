#pragma once

// An effect that draws: the layering check must refuse JUCE's GUI modules below the shell.
#include <juce_gui_basics/juce_gui_basics.h>
