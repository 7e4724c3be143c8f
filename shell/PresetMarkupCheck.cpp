#include "shell/PresetMarkupCheck.h"

#include "platform/XmlMarkupCheck.h"

bool isReadablePresetMarkup (const juce::String& text)
{
    // Counted in the text's bytes: '<' is never part of a multi-byte character.
    int markup = 0;
    for (const auto* c = text.toRawUTF8(); *c != 0; ++c)
        if (*c == '<' && ++markup > kMaxPresetMarkup)
            return false;

    return xmlElementDepth (text).has_value();
}
