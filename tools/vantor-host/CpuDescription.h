#pragma once

#include <juce_core/juce_core.h>

namespace vantor::host
{
// The processor a measurement ran on, as the kernel names it: the model name, then its family, model and
// stepping numbers (a virtual machine's name alone may say only the maker's line) and the number of
// logical processors. "unknown processor" where /proc/cpuinfo cannot be read.
juce::String cpuDescription();

// The same from the text of a /proc/cpuinfo.
juce::String cpuDescriptionOf (const juce::String& cpuinfo);
} // namespace vantor::host
