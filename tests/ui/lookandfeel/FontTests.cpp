/*
 * Checks how style names and indices lead to embedded typefaces, and how font heights relate to
 * the vertical metrics in the font files. A name becomes an index from 0 to 10, the index picks a
 * typeface in one of two families, and the height is applied separately. Typefaces are therefore
 * compared by pointer, whatever the height, and heights as floats. The last test hands damaged
 * bytes to the metrics reader, which answers with an empty optional.
 */
#include "ui/lookandfeel/FontData.h"
#include "ui/lookandfeel/FontMetrics.h"
#include "ui/lookandfeel/Fonts.h"

#include <gtest/gtest.h>

TEST (Fonts, StyleNamesMapToTheirIndexAndEverythingElseToRegular)
{
    // Matching is case-sensitive and an unknown name is no error: "bold", "" and "Heavy" end at 6,
    // the index of "Regular".
    const std::pair<const char*, int> cases[] {
        { "Black", 0 },       { "Bold", 1 },        { "BoldItalic", 2 }, { "Italic", 3 },   { "Light", 4 },
        { "LightItalic", 5 }, { "Regular", 6 },     { "Medium", 6 },     { "SemiBold", 7 }, { "SemiBoldItalic", 8 },
        { "Thin", 9 },        { "ThinItalic", 10 }, { "bold", 6 },       { "", 6 },         { "Heavy", 6 },
    };

    for (const auto& [name, style] : cases)
        EXPECT_EQ (Fonts::styleFromName (name), style) << name;
}

TEST (Fonts, EveryStyleOfBothFamiliesIsEmbeddedAndLoads)
{
    for (int style = 0; style < Fonts::numStyles; ++style)
    {
        for (const auto& font : { Fonts::getRoboto (style, 20.0f), Fonts::getTitilliumWeb (style, 20.0f) })
        {
            ASSERT_NE (font.getTypefacePtr(), nullptr);
            EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
            EXPECT_GT (font.getStringWidthFloat ("Vantor"), 10.0f) << "style " << style;
        }
    }

    EXPECT_TRUE (Fonts::getRoboto (0, 10.0f).getTypefaceName().contains ("Roboto"));
    EXPECT_TRUE (Fonts::getTitilliumWeb (0, 10.0f).getTypefaceName().contains ("Titillium"));
}

TEST (Fonts, SemiBoldIsRobotoMediumAndTitilliumSemiBold)
{
    // The style text comes from the typeface itself, so one index can carry a different weight
    // name in the two families.
    EXPECT_EQ (Fonts::getRoboto (7, 12.0f).getTypefaceStyle(), "Medium");
    EXPECT_EQ (Fonts::getTitilliumWeb (7, 12.0f).getTypefaceStyle(), "SemiBold");
}

TEST (Fonts, StylesOutsideTheRangeGiveRegular)
{
    const auto regular = Fonts::getTitilliumWeb (6, 10.0f).getTypefacePtr();

    // -1 and 11 are the nearest values outside 0 to 10. They fall back to index 6 and are not
    // clamped to the nearest style.
    for (const auto style : { -1, 11, 1000 })
        EXPECT_EQ (Fonts::getTitilliumWeb (style, 10.0f).getTypefacePtr(), regular);
}

TEST (Fonts, RobotoForStyleFlags)
{
    // In JUCE's flags bold is 1, italic 2 and underlined 4. Flags 3 thus give index 2, bold
    // italic, while 5 gives Regular although its bold bit is set.
    const std::pair<int, int> cases[] { { 0, 6 }, { 1, 1 }, { 2, 3 }, { 3, 2 }, { 4, 6 }, { 5, 6 }, { 7, 6 } };

    for (const auto& [flags, style] : cases)
    {
        const auto font = Fonts::getRobotoForStyleFlags (flags, 14.0f);
        EXPECT_EQ (font.getTypefacePtr(), Fonts::getRoboto (style, 1.0f).getTypefacePtr()) << "flags " << flags;
        // The requested 14 comes back as 13.5. The typeface does not depend on the size, which is
        // why the comparison above can ask for height 1.
        EXPECT_FLOAT_EQ (font.getHeight(), 13.5f);
    }
}

TEST (Fonts, FontDataPicksTheFamilyByExactName)
{
    FontData roboto { "Roboto", 1, 17.0f };
    EXPECT_EQ (roboto.createFont().getTypefacePtr(), Fonts::getRoboto (1, 1.0f).getTypefacePtr());
    EXPECT_FLOAT_EQ (roboto.createFont().getHeight(), 17.0f);

    for (const auto* other : { "roboto", "Titillium Web", "" })
        EXPECT_EQ ((FontData { other, 1, 17.0f }).createFont().getTypefacePtr(),
                   Fonts::getTitilliumWeb (1, 1.0f).getTypefacePtr());
}

TEST (Fonts, TitilliumHeightConstantMatchesTheEmbeddedFontsMetrics)
{
    for (int style = 0; style < Fonts::numStyles; ++style)
    {
        const auto file = Fonts::titilliumWebFile (style);
        // The factor is recomputed from the tables of each embedded file, so swapping in a file
        // with other vertical metrics fails here until the shared constant follows.
        const auto factor = trueTypeHeightToPoints (file.data, file.size);
        ASSERT_TRUE (factor.has_value());
        EXPECT_NEAR (*factor, Fonts::titilliumHeightToPoints, 1.0e-5f) << "style " << style;
    }

    // A combo-box font of 34 points.
    EXPECT_NEAR (Fonts::titilliumHeightForPoints (34.0f), 51.714104f, 1.0e-4f);
    // The height expected above implies a Titillium factor of 34 / 51.714104, about 0.6575.
    // Roboto's is about 0.8533, so the two are not interchangeable.
    EXPECT_NEAR (Fonts::robotoHeightToPoints(), 2048.0f / 2400.0f, 1.0e-6f);
}

TEST (Fonts, TheThinTouchFaceHoldsTheSymbolsTheScalesDraw)
{
    const auto font = Fonts::getTitilliumWeb (Fonts::Thin, 30.0f);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // The bytes e2 88 9e are U+221E in UTF-8, so the string holds two characters, a minus and the
    // infinity sign.
    font.getGlyphPositions (juce::String::fromUTF8 ("-\xe2\x88\x9e"), glyphs, offsets);

    ASSERT_EQ (glyphs.size(), 2);
    // JUCE writes one offset more than there are glyphs, the last one marking the end of the text.
    // The difference is thus the advance of the second glyph.
    EXPECT_GT (offsets[2] - offsets[1], 5.0f); // the infinity sign has a real glyph, not an empty box

    juce::Path outline;
    font.getTypefacePtr()->getOutlineForGlyph (glyphs[1], outline);
    EXPECT_FALSE (outline.isEmpty());
}

TEST (FontMetrics, DamagedFilesGiveNoFactor)
{
    // These are the opening bytes of a TrueType file, so the length has to rule them out, not the
    // tag.
    const unsigned char tooShort[] = { 0, 1, 0, 0 };
    EXPECT_FALSE (trueTypeHeightToPoints (tooShort, sizeof (tooShort)).has_value());
    EXPECT_FALSE (trueTypeHeightToPoints (nullptr, 100).has_value());

    // A directory that claims a table far past the end of the data.
    std::vector<unsigned char> bytes (12 + 16, 0);
    // Byte 5 is the low byte of the big-endian table count: one 16-byte record follows the 12-byte
    // header.
    bytes[5] = 1;
    std::memcpy (bytes.data() + 12, "head", 4);
    // The record's position field becomes 0x7f000000 and its length 60, against 28 bytes of data.
    bytes[12 + 8] = 0x7f;
    bytes[12 + 15] = 60;
    EXPECT_FALSE (trueTypeHeightToPoints (bytes.data(), bytes.size()).has_value());
}
