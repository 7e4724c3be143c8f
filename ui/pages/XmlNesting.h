#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The deepest element nesting JUCE's recursive XML parser would reach in `text` (the root element is
// depth 1), found by one pass without recursion that follows the document as that parser reads it: the
// header, comments, processing instructions, CDATA sections, tags with quoted attribute values (which
// may hold '>' and "/>"), self-closing tags and closing tags. Text after the root element ends is not
// looked at, as the parser does not read it.
//
// Nothing when the scan cannot follow the text with certainty, and the document is then to be refused:
// a document type declaration (it brings entity expansion along), any other "<!" markup, an entity
// reference other than the five predefined ones and character references, an unterminated comment,
// section, instruction, tag or quoted value, an attribute without a quoted value, a tag or attribute
// name outside ASCII, or a root element that is never closed.
std::optional<int> xmlElementDepth (const juce::String& text);
