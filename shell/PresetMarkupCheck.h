#pragma once

#include <juce_core/juce_core.h>

// A preset document holds five elements. A text with more markup than this is refused before the
// XML parser sees it. Every '<' counts, whatever surrounds it, so nothing can hide an element.
inline constexpr int kMaxPresetMarkup = 64;

// Whether the text of a preset file is no more markup than a preset holds, and passes the check every
// reader of XML runs (platform/XmlMarkupCheck.h): only what JUCE's XML parser reads to its end.
bool isReadablePresetMarkup (const juce::String& text);
