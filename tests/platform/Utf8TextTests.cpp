// Text from outside bytes meant to be UTF-8: whole characters as they are, any other byte as its Latin-1
// character, and never a string that a walk over it takes past its end.

#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST (Utf8Text, KeepsWholeCharactersAndReadsAnyOtherByteAsItsLatin1Character)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<juce::juce_wchar> characters;
        bool utf8;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: unsplit, the
    // a or b would join the byte before it.
    const Case cases[] = {
        { "empty", "", {}, true },
        { "plain", "0,0,10,20", { '0', ',', '0', ',', '1', '0', ',', '2', '0' }, true },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e", { 0xe9, 0x20ac, 0x1d11e }, true },
        { "a four-byte lead at the end", "0,\xf0", { '0', ',', 0xf0 }, false },
        { "a three-byte character cut after two", "a\xe2\x82", { 'a', 0xe2, 0x82 }, false },
        { "a lead before a plain byte",
          "\xc3"
          "a",
          { 0xc3, 'a' },
          false },
        { "a stray continuation byte",
          "\x80"
          "b",
          { 0x80, 'b' },
          false },
        { "bytes no character starts with", "\xff\xfe", { 0xff, 0xfe }, false },
        { "up to the first zero byte", std::string ("ok\0\xf0", 4), { 'o', 'k' }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Only the bytes before the first zero count: "ok", a zero and 0xf0 pass as UTF-8, while
        // "0," followed by 0xf0 does not.
        EXPECT_EQ (isUtf8 (c.bytes.data(), c.bytes.size()), c.utf8);
        const auto text = textFromUtf8 (c.bytes.data(), c.bytes.size());
        std::vector<juce::juce_wchar> read;
        // The walk relies on the terminator alone, since a multi-byte lead left at the end of the
        // text could carry ++p past it.
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            read.push_back (*p);
        EXPECT_EQ (read, c.characters);
        EXPECT_EQ (text.length(), (int) c.characters.size());
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
        // The one-argument form gets no length and needs a terminator to find the end, so it is
        // compared only where the bytes hold no zero of their own.
        if (c.bytes.find ('\0') == std::string::npos)
        {
            EXPECT_EQ (textFromUtf8 (c.bytes.c_str()), text);
        }
    }
    // A null pointer gives an empty string, even when a length of 4 comes with it.
    EXPECT_EQ (textFromUtf8 (nullptr), juce::String());
    EXPECT_EQ (textFromUtf8 (nullptr, 4), juce::String());
}
