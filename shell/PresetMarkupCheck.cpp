#include "shell/PresetMarkupCheck.h"

#include <array>
#include <cstring>

namespace
{
using Cursor = juce::String::CharPointerType;

bool startsWith (Cursor p, const char* word)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (word), (int) std::strlen (word)) == 0;
}

// A character a text may hold. JUCE writes every character outside a small set as a reference, control
// characters included, so those are accepted as well.
bool isTextCharacter (juce::int64 code)
{
    return code >= 1 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
}

// A character reference after "&#": digits (hexadecimal after an 'x'), then ';'. Moves p past it.
bool skipCharacterReference (Cursor& p)
{
    const bool hex = *p == 'x';
    if (hex)
        ++p;

    // Enough digits for any character, and for leading zeros a writer may add; no more.
    constexpr int maxDigits = 10;
    juce::int64 code = 0;
    int digits = 0;
    for (;; ++digits)
    {
        const auto c = *p;
        const int value = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                              : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);
        if (value < 0)
            break;
        if (digits == maxDigits)
            return false;
        code = code * (hex ? 16 : 10) + value;
        ++p;
    }

    if (digits == 0 || *p != ';' || ! isTextCharacter (code))
        return false;
    ++p;
    return true;
}

// A reference after '&': one of the predefined entities or a character reference. Moves p past it.
bool skipReference (Cursor& p)
{
    static constexpr std::array<const char*, 5> predefined { "amp;", "lt;", "gt;", "quot;", "apos;" };
    for (const auto* name : predefined)
    {
        if (startsWith (p, name))
        {
            p += (int) std::strlen (name);
            return true;
        }
    }

    if (*p != '#')
        return false;
    ++p;
    return skipCharacterReference (p);
}
} // namespace

bool isReadablePresetMarkup (const juce::String& text)
{
    // The readers below step over a multi-byte character by the length its lead byte claims, so a
    // sequence cut off at the end would take them past the text.
    const auto* bytes = text.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes)))
        return false;

    int markup = 0;
    bool beforeDocumentElement = true;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '&')
        {
            if (! skipReference (p))
                return false;
            continue;
        }

        if (c != '<')
            continue;

        if (++markup > kMaxPresetMarkup)
            return false;

        if (*p == '?')
        {
            if (! beforeDocumentElement)
                return false;
        }
        else if (*p == '!')
        {
            if (! startsWith (p, "!--") && ! startsWith (p, "![CDATA["))
                return false;
        }
        else
        {
            beforeDocumentElement = false;
        }
    }
    return true;
}
