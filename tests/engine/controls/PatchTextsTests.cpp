#include "engine/controls/PatchTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST (PatchTexts, SlotsNameTheirFields)
{
    PatchTexts texts;
    texts.setPatchText (toInt (PatchTextSlot::name), "Strings");
    texts.setPatchText (toInt (PatchTextSlot::text0), "first");
    texts.setPatchText (toInt (PatchTextSlot::text1), "second");
    texts.setPatchText (toInt (PatchTextSlot::text2), "third");
    texts.setPatchText (toInt (PatchTextSlot::text3), "fourth");
    for (int slot = 1; slot <= 6; ++slot)
        texts.setPatchText (toInt (PatchTextSlot::firstLabel) + slot - 1, ("L" + std::to_string (slot)).c_str());
    texts.setPatchText (toInt (PatchTextSlot::firstPart), "Part one");
    texts.setPatchText (toInt (PatchTextSlot::lastPart), "Part last");

    EXPECT_STREQ (texts.patchName(), "Strings");
    EXPECT_STREQ (texts.patchText (0), "first");
    EXPECT_STREQ (texts.patchText (1), "second");
    EXPECT_STREQ (texts.patchText (2), "third");
    EXPECT_STREQ (texts.patchText (3), "fourth");
    EXPECT_STREQ (texts.label (1), "L1");
    EXPECT_STREQ (texts.label (6), "L6");
    EXPECT_STREQ (texts.partName (1), "Part one");
    EXPECT_STREQ (texts.partName (64), "Part last");

    using G = GlobalParameterId;
    const G globals[] = { G::assignable1, G::assignable2, G::assignable3, G::assignable4, G::assignable5, G::assignable6 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (std::string (texts.assignableName (toInt (globals[i]))), "L" + std::to_string (i + 1));
    for (int id : { 0, 13, 16, 104, 110, -1 })
        EXPECT_STREQ (texts.assignableName (id), "error");
}

TEST (PatchTexts, UnknownSlotsAndIndexesChangeAndGiveNothing)
{
    PatchTexts texts;
    for (int slot : { -11, -100, 65, 1000 })
        texts.setPatchText (slot, "x");
    EXPECT_STREQ (texts.patchName(), "");
    EXPECT_STREQ (texts.patchText (4), "");
    EXPECT_STREQ (texts.patchText (-1), "");
    EXPECT_STREQ (texts.label (0), "");
    EXPECT_STREQ (texts.label (7), "");
    EXPECT_STREQ (texts.partName (0), "");
    EXPECT_STREQ (texts.partName (65), "");
}

TEST (PatchTexts, TextsAreCutToTheirFields)
{
    PatchTexts texts;
    const std::string longText (300, 'a');
    texts.setPatchText (toInt (PatchTextSlot::name), longText.c_str());
    texts.setPatchText (toInt (PatchTextSlot::lastLabel), longText.c_str());
    texts.setPatchText (toInt (PatchTextSlot::text1), longText.c_str());
    texts.setPatchText (12, longText.c_str()); // part 12
    EXPECT_EQ (std::string (texts.patchName()).size(), 31u);
    EXPECT_EQ (std::string (texts.label (6)).size(), 15u);
    EXPECT_EQ (std::string (texts.patchText (1)).size(), 127u);
    EXPECT_EQ (std::string (texts.partName (12)).size(), 31u);

    // A shorter text replaces the whole field; null clears it.
    texts.setPatchText (toInt (PatchTextSlot::name), "ab");
    EXPECT_STREQ (texts.patchName(), "ab");
    texts.setPatchText (toInt (PatchTextSlot::name), nullptr);
    EXPECT_STREQ (texts.patchName(), "");
}

TEST (PatchTexts, FieldsOfAnImageNeedNoTerminator)
{
    // A patch image field filled to its end with no NUL: only the bounded length is read.
    char field[8];
    for (char& c : field)
        c = 'z';
    PatchTexts texts;
    texts.setPatchText (toInt (PatchTextSlot::text0), field, sizeof (field));
    EXPECT_STREQ (texts.patchText (0), "zzzzzzzz");
    texts.setPatchText (toInt (PatchTextSlot::firstLabel) + 4, field, 3); // label 5
    EXPECT_STREQ (texts.label (5), "zzz");
}
} // namespace
