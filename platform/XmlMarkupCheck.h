#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// The one check every reader of XML runs before JUCE's XML parser sees a text: JUCE's parser goes round for
// ever on some markup, steps past the end of the text on some, and recurses once per level of nesting.
//
// xmlElementDepth answers the deepest element nesting the parser would reach in `text` (the root element is
// depth 1), found by one pass without recursion that follows the document as that parser reads it: the
// header, comments, processing instructions, CDATA sections, tags with quoted attribute values (which may hold
// '>' and "/>"), self-closing tags and closing tags. Text after the root element ends is not looked at, as the
// parser does not read it.
//
// Nothing when the parser might not finish the text or the scan cannot follow it with certainty, and the
// document is then to be refused:
// - text that is not valid UTF-8 (the parser steps over a character by the length its first byte claims);
// - a processing instruction inside an element that is not followed, past white space, comments and further
//   instructions, by markup: the parser steps back over the instruction to read it as text and never leaves;
// - a document type declaration (it brings entity expansion along), any other "<!" markup;
// - an entity reference other than the five predefined ones, and a character reference without digits,
//   without its ';', with more digits than a character needs, or naming no character a text may hold;
// - an unterminated comment, section, instruction, tag or quoted value, an attribute without a quoted value,
//   a tag or attribute name outside ASCII, or a root element that is never closed.
std::optional<int> xmlElementDepth (const juce::String& text);

// JUCE's parse of `text` when the check above passes and no element nests deeper than `deepestNesting`;
// null otherwise, and for whatever the parser itself refuses.
std::unique_ptr<juce::XmlElement> parseCheckedXml (const juce::String& text, int deepestNesting);
