/*
 * Looks up an element by handle name without inserting absent names.
 */
#include "ui/widgets/ElementMap.h"

ElementPtr ElementMap::find (const juce::String& handleName) const
{
    const auto found = elements.find (handleName);
    return found != elements.end() ? found->second : nullptr;
}
