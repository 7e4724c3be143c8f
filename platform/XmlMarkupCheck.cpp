#include "platform/XmlMarkupCheck.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace
{
// The characters of tag and attribute names: the ASCII ones the parser takes (it takes some others too;
// a name holding one of those is refused).
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

bool isDecimalDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// A character a text may hold. JUCE writes every character outside a small set as a reference, control
// characters included, so those are accepted as well.
bool isTextCharacter (juce::int64 code) noexcept
{
    return code >= 1 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
}

class XmlScanner
{
public:
    explicit XmlScanner (const juce::String& text) : p (text.getCharPointer()) {}

    std::optional<int> deepestElement()
    {
        if (! skipSpaceCommentsAndInstructions())
            return std::nullopt;

        if (p.isEmpty() || *p != '<')
            return 0; // no root element: the parser yields nothing

        if (startsWith ("<!"))
            return std::nullopt; // a document type declaration, or markup the parser does not read

        int depth = 0, deepest = 0;

        do
        {
            if (startsWith ("</"))
            {
                if (! skipPast (">"))
                    return std::nullopt;

                --depth;
            }
            else if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return std::nullopt;
            }
            else if (startsWith ("<![CDATA["))
            {
                p += 9;
                if (! skipPast ("]]>"))
                    return std::nullopt;
            }
            else if (startsWith ("<?"))
            {
                // Inside an element the parser passes over instructions, comments and white space looking for
                // markup; when it finds text instead it steps back to read the text from the instruction on,
                // stops at the instruction's '<', and starts over: for ever.
                if (! skipSpaceCommentsAndInstructions() || *p != '<')
                    return std::nullopt;
                continue;
            }
            else if (startsWith ("<!"))
            {
                return std::nullopt;
            }
            else
            {
                const auto opened = readOpeningTag();

                if (! opened.has_value())
                    return std::nullopt;

                deepest = std::max (deepest, depth + 1);

                if (*opened)
                    ++depth;
            }

            if (depth > 0 && ! skipText())
                return std::nullopt;
        } while (depth > 0);

        return deepest;
    }

private:
    bool startsWith (const char* literal) const noexcept
    {
        auto q = p;

        for (; *literal != 0; ++literal, ++q)
            if (*q != (juce::juce_wchar) (unsigned char) *literal)
                return false;

        return true;
    }

    // Moves past the next `terminator`; false when there is none.
    bool skipPast (const char* terminator)
    {
        const auto length = (int) std::strlen (terminator);
        const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (found < 0)
            return false;

        p += found + length;
        return true;
    }

    void skipWhitespace() noexcept { p.incrementToEndOfWhitespace(); }

    // White space, comments and processing instructions, which the parser passes over between elements
    // and between the attributes of a tag alike.
    bool skipSpaceCommentsAndInstructions()
    {
        for (;;)
        {
            skipWhitespace();

            if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // Character data up to the next '<'; false when the text ends first (the parser's unmatched tags) or
    // holds a reference the scan does not follow.
    bool skipText()
    {
        while (! p.isEmpty() && *p != '<')
            if (! skipCharacterOrReference())
                return false;

        return ! p.isEmpty();
    }

    // One character, or from an '&' a whole reference. Only the five predefined entities and character
    // references are followed: the parser reads any other name up to the next ';', wherever that is.
    bool skipCharacterOrReference()
    {
        if (*p != '&')
        {
            ++p;
            return true;
        }

        ++p;

        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
            {
                p += (int) std::strlen (name);
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const bool hexadecimal = *p == 'x' || *p == 'X';
        // Enough digits for any character, and for leading zeros a writer may add; no more.
        const int maximumDigits = hexadecimal ? 8 : 10;

        if (hexadecimal)
            ++p;

        int digits = 0;
        juce::int64 code = 0;

        for (;; ++p)
        {
            const int digit = hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p)
                                          : (isDecimalDigit (*p) ? (int) (*p - '0') : -1);
            if (digit < 0)
                break;
            if (++digits > maximumDigits)
                return false;
            code = code * (hexadecimal ? 16 : 10) + digit;
        }

        if (digits == 0 || *p != ';' || ! isTextCharacter (code))
            return false;

        ++p;
        return true;
    }

    void skipName() noexcept
    {
        while (isNameCharacter (*p))
            ++p;
    }

    // A tag from its '<': true when it opens an element with content, false when it closes itself,
    // nothing when the scan cannot follow it.
    std::optional<bool> readOpeningTag()
    {
        ++p;
        skipWhitespace();

        if (! isNameCharacter (*p))
            return std::nullopt;

        skipName();

        for (;;)
        {
            if (! skipSpaceCommentsAndInstructions())
                return std::nullopt;

            if (startsWith ("/>"))
            {
                p += 2;
                return false;
            }

            if (*p == '>')
            {
                ++p;
                return true;
            }

            if (! isNameCharacter (*p))
                return std::nullopt;

            skipName();

            if (! skipSpaceCommentsAndInstructions() || *p != '=')
                return std::nullopt;

            ++p;

            if (! skipSpaceCommentsAndInstructions())
                return std::nullopt;

            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return std::nullopt;

            ++p;

            while (! p.isEmpty() && *p != quote)
                if (! skipCharacterOrReference())
                    return std::nullopt;

            if (p.isEmpty())
                return std::nullopt;

            ++p;
        }
    }

    juce::String::CharPointerType p;
};
} // namespace

std::optional<int> xmlElementDepth (const juce::String& text)
{
    // The scan and the parser step over a multi-byte character by the length its first byte claims, so a
    // sequence cut off at the end would take them past the text.
    const auto* bytes = text.toRawUTF8();
    if (! isUtf8 (bytes, std::strlen (bytes)))
        return std::nullopt;

    return XmlScanner (text).deepestElement();
}

std::unique_ptr<juce::XmlElement> parseCheckedXml (const juce::String& text, int deepestNesting)
{
    const auto depth = xmlElementDepth (text);
    if (! depth.has_value() || *depth > deepestNesting)
        return nullptr;
    return juce::parseXML (text);
}
