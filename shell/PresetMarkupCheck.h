#pragma once

#include <juce_core/juce_core.h>

// A preset document holds five elements. A text with more markup than this is refused before the
// XML parser (which recurses once per nested element) sees it, so no file can nest deep enough to
// exhaust the stack. Every '<' counts, whatever surrounds it, so nothing can hide an element.
inline constexpr int kMaxPresetMarkup = 64;

// Whether the text of a preset file holds only what JUCE's XML parser reads to its end: valid UTF-8,
// at most kMaxPresetMarkup '<', no document type declaration (it could name other files or define
// entities), processing instructions only before the document element (one inside an element makes
// the parser go round for ever), and no references but the five predefined entities and complete
// character references (the parser steps past the end of the text after a cut-off "&#x").
// Like the markup count, '&' and "<?" are judged wherever they stand, comments included.
bool isReadablePresetMarkup (const juce::String& text);
