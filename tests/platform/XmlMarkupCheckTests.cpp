// The check every reader of XML runs before JUCE's parser: what that parser reads to its end, and how deep.

#include "platform/XmlMarkupCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

TEST (XmlElementDepth, FollowsTheDocumentAsTheParserReadsIt)
{
    struct Case
    {
        const char* text;
        std::optional<int> depth;
    };

    for (const auto& c : {
             Case { "", 0 },
             Case { "no markup", 0 },
             Case { "<a/>", 1 },
             Case { "<a><b/><c x='>'><d/></c></a>", 3 },
             Case { "<a x=\"/>\"><b/></a>", 2 },
             Case { "< a>< b/></a>", 2 },
             Case { "<a></a><b><c><d>", 1 }, // the parser reads the root element only
             Case { "<a><!-- </a> --><b/></a>", 2 },
             Case { "<a><!--></a>-->", std::nullopt }, // the comment only ends at the second "-->"
             Case { "<a><![CDATA[<b><c>]]></a>", 1 },
             Case { "<a>&lt;&GT;&#65;&#x41;</a>", 1 },
             Case { "<a>&unknown;</a>", std::nullopt },
             Case { "<a>&#x123456789;</a>", std::nullopt },
             Case { "<a x=y/>", std::nullopt },
             Case { "<a x/>", std::nullopt },
             Case { "<a x='1/>", std::nullopt },
             Case { "<a><b></b>", std::nullopt },
             Case { "<a><!ELEMENT b></a>", std::nullopt },
             Case { "<!DOCTYPE a><a/>", std::nullopt },
             Case { "<?xml version='1.0'?><!-- c --><a><?p?></a>", 1 },
             // Inside an element the parser steps back over an instruction to read what follows as text:
             // when text follows it never leaves.
             Case { "<a><?p?>b</a>", std::nullopt },
             Case { "<a>t<?p?>b</a>", std::nullopt },
             Case { "<a><?p?> <!-- c --><?q?> b</a>", std::nullopt },
             Case { "<a><?p?> <!-- c --><?q?> <b/></a>", 2 },
             Case { "<a x='1' <?p?> y='2'><?p?><![CDATA[t]]></a>", 1 },
             // Characters a text may not hold, and text that is not UTF-8.
             Case { "<a>&#0;&#65;</a>", std::nullopt },
             Case { "<a>&#xD800;</a>", std::nullopt },
             Case { "<a>&#x110000;</a>", std::nullopt },
             Case { "<a>&#00000000065;</a>", std::nullopt },
             Case { "<a>&#1a;</a>", std::nullopt },
             Case { "<a>&#x;</a>", std::nullopt },
             Case { "<a>&#x", std::nullopt },
         })
        EXPECT_EQ (xmlElementDepth (juce::String::fromUTF8 (c.text)), c.depth) << c.text;

    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    EXPECT_EQ (xmlElementDepth (juce::String (deep)), 300);
}

TEST (XmlElementDepth, TextThatIsNotUtf8IsRefused)
{
    for (const char* tail : { "\xF0", "\xE2\x82", "x\xC3", "\xFF\xFE<b/>" })
    {
        const auto text = juce::String ("<a>") + juce::String::fromUTF8 (tail, (int) std::strlen (tail)) + "</a>";
        if (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) std::strlen (text.toRawUTF8())))
            continue; // mended on the way into the string: nothing to refuse
        EXPECT_EQ (xmlElementDepth (text), std::nullopt) << tail;
    }
}

TEST (ParseCheckedXml, ParsesWhatPassesWithinTheNesting)
{
    EXPECT_NE (parseCheckedXml ("<a><b><c/></b></a>", 3), nullptr);
    EXPECT_EQ (parseCheckedXml ("<a><b><c/></b></a>", 2), nullptr);
    EXPECT_EQ (parseCheckedXml ("<Page><Panels><a><?x?>b</a></Panels></Page>", 256), nullptr);
    EXPECT_EQ (parseCheckedXml ("<a><b></a>", 8), nullptr);
    EXPECT_EQ (parseCheckedXml ("", 8), nullptr);
}
