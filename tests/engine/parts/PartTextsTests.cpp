#include "engine/parts/PartParameterTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
struct TextCase
{
    int kind;
    int programType;
    int dispatchId;
    float value;
    const char* text;
};

std::string textOf (const TextCase& c, PartTextContext context = {})
{
    context.kind = c.kind;
    context.programType = c.programType;
    char buffer[64] = "untouched";
    EXPECT_TRUE (formatPartValueText (c.dispatchId, c.value, context, buffer, sizeof (buffer)));
    return buffer;
}

TEST (PartValueTexts, ChoiceAndFormattedTextsPerKind)
{
    const TextCase cases[] = {
        { 0, 0, 0, 1.0f, "Off" },
        { 0, 0, 0, 0.5f, "On" },
        { 0, 0, 1, 0.33f, "Analog" },
        { 0, 0, 1, 1.0f, " " },
        { 0, 0, 2, 0.7f, "ON" },
        { 0, 0, 4, 0.7f, "Bipolar" },
        { 0, 0, 7, 1.0f, "+100.0" },
        { 0, 0, 49, 60.5f / 127.9f, "C3" },
        { 0, 0, 51, 1.0f, "127" },
        { 0, 0, 55, 1.0f, " " },
        { 0, 0, 56, 0.4f, "Mute Group 2" },
        { 0, 0, 56, 0.2f, "Mute Whole Patch" },
        { 0, 0, 58, 1.0f, "48" },
        { 0, 0, 59, 1.0f, "Analog" },
        { 0, 14, 59, 1.0f, "Analog" },
        { 0, 0, 60, 0.0f, "OFF" },
        { 0, 0, 60, 0.2f, "2 voices" },
        { 0, 0, 61, 1.0f, "100.0 c" },
        { 0, 0, 62, 0.5f, "50 %" },
        { 0, 0, 70, 1.0f, "+4" },
        { 0, 0, 71, 0.0f, "-12" },
        { 0, 0, 72, 0.51f, " 0.0" },
        { 0, 0, 72, 0.6f, "+2.0" },
        { 0, 0, 73, 0.0f, "-100.00" },
        { 0, 0, 74, 1.0f, "12.000 cents" },
        { 0, 0, 76, 0.5f, "Legato" },
        { 0, 14, 76, 0.6f, "On" },
        { 0, 14, 77, 60.5f / 127.9f, "C3" },
        { 0, 0, 77, 0.2f, "Digital" },
        { 0, 0, 78, 0.5f, "1.00 s" },
        { 0, 14, 78, 0.5f, "250 ms" },
        { 0, 14, 79, 1.0f, "Always" },
        { 0, 0, 79, 1.0f, "+100 %" },
        { 0, 14, 80, 1.0f, "200 ms" },
        { 0, 0, 80, 1.0f, "+36.00" },
        { 0, 14, 83, 1.0f, "Old & New Voice" },
        { 0, 0, 83, 1.0f, "New Pitch Only" },
        { 0, 0, 85, 0.2f, "Triangle" },
        { 0, 0, 88, 0.95f, "Random" },
        { 0, 0, 88, 0.5f, "200 deg" },
        { 0, 0, 90, 0.25f, "250 ms" },
        { 0, 0, 103, 0.1f, "Low 24" },
        { 0, 0, 103, 0.15f, "Low 12" },
        { 0, 0, 103, 1.0f, "(15)" },
        { 0, 14, 105, 1.0f, "127" },
        { 0, 0, 107, 1.0f, "+300 %" },
        { 0, 0, 124, 0.5f, "250 ms" },
        { 0, 0, 139, 0.005f, "-oo" },
        { 0, 0, 139, 0.5f, "+0.0 dB" },
        { 0, 0, 139, 1.0f, "+12.0 dB" },
        { 0, 0, 140, 0.5f, "<C>" },
        { 0, 0, 140, 1.0f, "R64" },
        { 0, 0, 144, 1.0f, "High" },
        { 0, 0, 145, 0.5f, "Knob 3" },
        { 0, 0, 145, 1.0f, "None" },
        { 0, 0, 148, 0.0f, "OFF" },
        { 0, 0, 150, 0.5f, "1.00 s" },
        { 0, 14, 155, 1.0f, "Leg" },
        { 0, 0, 155, 1.0f, "Spike" },
        { 0, 0, 226, 1.0f, "Pre Filter (OS)" },
        { 0, 0, 228, 1.0f, "16000 Hz" },
        { 0, 0, 229, 1.0f, "48.0 dB" },
        { 0, 0, 230, 0.0f, "0.2" },
        { 0, 0, 236, 0.0f, "-24.0 dB" },
        { 0, 0, 240, 0.5f, "50 %" },
        { 0, 0, 276, 0.0f, "Off" },
        { 0, 0, 276, 0.1f, "Split" },
        { 0, 0, 276, 0.2f, "Out +1" },
        { 0, 0, 277, 0.5f, "+0.0 dB" },
        { 1, 0, 308, 1.0f, "Poly" },
        { 1, 0, 310, 1.0f, "Loud" },
        { 1, 0, 312, 0.0f, "2nd" },
        { 1, 0, 313, 1.0f, "8" },
        { 2, 0, 342, 1.0f, "Frmnt +12" },
        { 2, 0, 343, 0.0f, "-12.0" },
        { 2, 0, 344, 0.5f, "+/- 6.0" },
        { 2, 0, 345, 1.0f, "36" },
        { 2, 0, 353, 0.5f, "+0" },
        { 2, 0, 355, 1.0f, "+/- 64" },
        { 2, 0, 356, 1.0f, "+100 %" },
        { 3, 0, 369, 0.3f, " " },
        { 3, 0, 374, 1.0f, "+24" },
        { 3, 0, 375, 1.0f, "+50.0" },
        { 3, 0, 380, 1.0f, "" },
        { 3, 0, 380, 0.5f, "Saw+Tri" },
        { 3, 0, 382, 1.0f, "9" },
        { 3, 0, 386, 1.0f, "-5" },
        { 4, 0, 401, 0.5f, "6.0" },
        { 4, 0, 402, 1.0f, "0.5000" },
        { 4, 0, 406, 1.0f, "100 %" },
        { 4, 0, 407, 0.0f, "C-2" },
        { 4, 0, 417, 1.0f, "32.00 s" },
        { 4, 0, 418, 0.25f, "To 50 %" },
        { 4, 0, 418, 0.75f, "From 50 %" },
        { 4, 0, 419, 0.05f, "OFF" },
        { 4, 0, 419, 1.0f, "50.00 Hz" },
        { 5, 0, 433, 1.0f, "Analog" },
        { 5, 0, 434, 1.0f, "Inverted" },
        { 5, 0, 435, 0.0f, "Saw Sync" },
        { 5, 0, 435, 1.0f, "" },
        { 5, 0, 438, 0.0f, "-24" },
        { 5, 0, 440, 1.0f, "10.0 %" },
        { 5, 0, 444, 0.5f, "" },
        { 5, 0, 67, 0.5f, "180 deg" },
        { 2, 0, 67, 0.5f, "50 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textOf (c), c.text) << "dispatch " << c.dispatchId << " value " << c.value << " type "
                                       << c.programType;
}

TEST (PartValueTexts, TextsThatReadPartState)
{
    PartTextContext context;
    context.ecoFlag = 0;
    EXPECT_EQ (textOf ({ 0, 0, 3, 0.3f, "" }, context), "(ECO)");
    context.ecoFlag = 1;
    EXPECT_EQ (textOf ({ 0, 0, 3, 0.3f, "" }, context), "ECO");
    EXPECT_EQ (textOf ({ 0, 0, 3, 0.8f, "" }, context), "(XXL)");

    context.storedDelayMode = 0.3f; // mode 2: tempo
    EXPECT_EQ (textOf ({ 0, 0, 64, 1.0f, "" }, context), "8/4");
    context.storedDelayMode = 0.0f;
    EXPECT_EQ (textOf ({ 0, 0, 64, 0.5f, "" }, context), "1.00 s");

    context.storedLfoMode = 1.0f; // mode 4: synced
    EXPECT_EQ (textOf ({ 0, 0, 87, 1.0f, "" }, context), "1/64");
    context.storedLfoMode = 0.0f;
    EXPECT_EQ (textOf ({ 0, 0, 87, 0.5f, "" }, context), "1.00 Hz");

    EXPECT_EQ (textOf ({ 2, 0, 98, 0.5f, "" }, context), "Smp-Start: 50 %");
    context.waveToFormant = 1;
    EXPECT_EQ (textOf ({ 2, 0, 98, 1.0f, "" }, context), "Formant: 100 %");
    EXPECT_EQ (textOf ({ 3, 0, 98, 0.5f, "" }, context), "Tab-Pos: 50 %");
    EXPECT_EQ (textOf ({ 4, 0, 98, 0.5f, "" }, context), "FM Mod: 50 % ");
    context.analogWave = 2;
    EXPECT_EQ (textOf ({ 5, 0, 98, 0.5f, "" }, context), "PW: 50 %");
    context.analogWave = 7;
    EXPECT_EQ (textOf ({ 5, 0, 98, 0.5f, "" }, context), "-");
    EXPECT_EQ (textOf ({ 0, 0, 98, 0.5f, "" }, context), "-");
}

TEST (PartValueTexts, CollaboratorTextsAreLeftToThePart)
{
    char buffer[16] = "untouched";
    for (int id : { 6, 8, 10, 12, 172, 221, 275, 281, 292, 306, 307, 338, 339, 370, 371, 450 })
        EXPECT_FALSE (formatPartValueText (id, 0.5f, {}, buffer, sizeof (buffer))) << id;
    EXPECT_STREQ (buffer, "untouched");
}

TEST (PartValueTexts, TextsAreCutToTheBuffer)
{
    char buffer[6] = {};
    ASSERT_TRUE (formatPartValueText (84, 0.0f, {}, buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "Start");
    ASSERT_TRUE (formatPartValueText (56, 0.9f, {}, buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "Mute ");
}

TEST (PartValueTexts, OutOfRangeValuesStayInsideTheTables)
{
    char buffer[32] = {};
    for (float v : { -3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() })
        for (int id : { 1, 55, 56, 103, 144, 276, 380, 382, 386, 444 })
            EXPECT_TRUE (formatPartValueText (id, v, {}, buffer, sizeof (buffer))) << id;
}

TEST (PartModSlotTexts, FieldTexts)
{
    char buffer[32] = {};
    const auto text = [&] (int id, float v, int modifier, int destination, int kind = 0)
    {
        formatPartModSlotText (id, v, modifier, destination, kind, buffer, sizeof (buffer));
        return std::string (buffer);
    };
    EXPECT_EQ (text (172, 3.5f / 71.9f, 0, 0), "Velocity");
    EXPECT_EQ (text (172, 29.5f / 71.9f, 0, 0), "Row 1");
    EXPECT_EQ (text (172, 44.5f / 71.9f, 0, 0), "Row 16");
    EXPECT_EQ (text (172, 45.5f / 71.9f, 0, 0), "");
    EXPECT_EQ (text (173, 41.5f / 71.9f, 0, 0), "Quant 1");
    EXPECT_EQ (text (173, 3.5f / 71.9f, 0, 0), "Velocity");
    EXPECT_EQ (text (173, 60.5f / 71.9f, 0, 0), "");
    EXPECT_EQ (text (175, 9.5f / 15.9f, 0, 0, 3), "Osc1 Pitch");
    EXPECT_EQ (text (175, 2.5f / 15.9f, 0, 0, 5), "Osc1 Wave");
    EXPECT_EQ (text (174, 1.0f, 41, 0), "32");
    EXPECT_EQ (text (174, 0.25f, 47, 0), "-1.00 s");
    EXPECT_EQ (text (174, 1.0f, 29, 0), "+10.000");
    EXPECT_EQ (text (174, 1.0f, 37, 0), "4.00 cyc");
    EXPECT_EQ (text (174, 1.0f, 45, 0), "10.00 Hz");
    EXPECT_EQ (text (174, 0.5f, 43, 0), "1.00 s");
    EXPECT_EQ (text (174, 0.75f, 0, 0), "+50.0 %");
    EXPECT_EQ (text (176, 1.0f, 0, 1), "+12.00");
    EXPECT_EQ (text (176, 1.0f, 0, 3), "+100.0 %");
}
} // namespace
