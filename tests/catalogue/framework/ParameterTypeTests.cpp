/*
 * Checks how parameter types convert between the normalised value 0..1, the plain value and the
 * text. The tests share one set of const instances, so a changed range there shifts expected
 * numbers in several tables. Display goes from normalised to text; parsing goes back and takes the
 * current value as a possible fallback. Later tests cover stepping, kinds, string lists and
 * extreme input.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
using namespace Halden::T4M;
using namespace parameterTypeTestSupport;

// A small set of instances like the catalogue builds them.
const qdParameterTypeFloat hertz ("%.0f", "Hz", 200.0f, 800.0f);
const qdParameterTypeFloat bipolar ("%.1f", nullptr, -1.0f, 1.0f);
const qdParameterTypeInt count32 ("%d", nullptr, 32, 32, 4);
// The plain value is 12 + 40 * log10 (n), so 0.5 gives -0.0412 dB. At 0 the logarithm has no
// finite value; the plain value there is -200 and the text "-Inf".
const qdParameterTypedB level ("%+.1f", "dB", -100.0f, 12.0f, "-Inf");
// Follows the amplitude, 20 * log10 (n) below the 0 dB top: 0.5 gives -6.0206 dB.
const qdParameterTypeLin_dB linearLevel ("%.1f", "dB", -60.0f, 0.0f, "-Inf");
const qdParameterTypePan pan ("LCR", nullptr, 0.0f, 100.0f);
// Note 60 shows as "C3" here, whereas the step sequencer's name list calls the same number "C5".
const qdParameterTypeNote note ("%s%d", nullptr, 0, 127);
// The 3 is the highest index, not the number of entries, so 1.0 lands on index 3, one past "Saw".
const qdParameterTypeString wave ("Sine|Square|Saw", 3);
// 20 * 1000^n, so log (50) / log (1000) gives 20 * 50 = 1000 Hz.
const qdParameterTypeExp frequency (20.0f, 20000.0f, "Hz", nullptr);
const qdParameterTypeSec time (0.0f, 10.0f);
const qdParameterTypeOnOff onOff;
const qdParameterTypeOff123 channel ("Off", nullptr, 0, 16);
// The square is applied before the range: 0.001 + 0.499 * 0.5^2 = 0.12575.
const qdParameterTypeSquared lsb ("%.2f", "lsb", 0.001f, 0.5f);
const qdParameterTypePower power ("%.1f", nullptr, 0.0f, 10.0f, 2.0f);
// Squares the distance from the centre and keeps its sign: 0.25 is halfway down, so -(0.5^2) * 10
// = -2.5.
const qdParameterTypeBiSquared depth ("%.1f", nullptr, -10.0f, 10.0f);
const qdParameterTypeVariableExp curve (0.0f, 100.0f, 3.0f, "ms", nullptr);

struct DisplayCase
{
    const qdParameterType* type;
    float n;
    const char* text;
    // The separating space is written even without a unit, so "48" becomes "48 ".
    const char* textWithUnit;
};

TEST (ParameterTypes, DisplayTexts)
{
    const DisplayCase cases[] {
        { &hertz, 0.5f, "500", "500 Hz" },
        { &bipolar, 0.48f, "0.0", "0.0 " }, // -0.04 loses its sign
        { &count32, 0.5f, "48", "48 " },
        { &level, 1.0f, "+12.0", "+12.0 dB" },
        { &level, 0.5f, "0.0", "0.0 dB" }, // -0.04 dB
        { &level, 0.0f, "-Inf", "-Inf dB" },
        { &pan, 0.0f, "L 50", "L 50 " },
        { &pan, 1.0f, "R 50", "R 50 " },
        { &pan, 0.5f, "<C>", "<C> " },
        { &note, 60.0f / 127.0f, "C3", "C3 " },
        { &note, 61.0f / 127.0f, "C#3", "C#3 " },
        { &wave, 1.0f / 3.0f, "Square", "Square " },
        { &wave, 1.0f, "", "" }, // index 3 has no entry
        { &frequency, std::log (50.0f) / std::log (1000.0f), "1.00", "1.00 kHz" },
        { &frequency, 0.0f, "20.0", "20.0 Hz" },
        { &time, 0.01f, "5", "5 ms" },
        { &time, 1.0f, "10.0", "10.0 s" },
        { &onOff, 0.6f, "On", "On " },
        { &onOff, 0.4f, "Off", "Off " },
        { &channel, 0.0f, "Off", "Off " },
        { &channel, 5.0f / 16.0f, "5", "5 " },
        { &lsb, 0.5f, "0.13", "0.13 lsb" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text) + " at " + std::to_string (c.n));
        EXPECT_EQ (display (*c.type, c.n), c.text);
        EXPECT_EQ (displayWithUnit (*c.type, c.n), c.textWithUnit);
    }
}

TEST (ParameterTypes, NormalisedToPlain)
{
    expectPlainValues ({
        { &hertz, 0.5f, 500.0f },
        { &count32, 0.5f, 48.0f },
        { &count32, 1.0f, 64.0f },
        { &level, 1.0f, 12.0f },
        { &level, 0.5f, -0.0412f },
        { &level, 0.0f, -200.0f },
        { &linearLevel, 0.5f, -6.0206f },
        { &lsb, 0.5f, 0.12575f },
        { &power, 0.5f, 2.5f },
        { &depth, 0.25f, -2.5f },
        { &depth, 0.75f, 2.5f },
        { &curve, 0.0f, 0.0f },
        { &curve, 1.0f, 100.0f },
        { &frequency, 1.0f, 20000.0f },
        { &time, 0.01f, 0.005f },
        { &time, 1.0f, 10.0f },
    });
}

struct ParseCase
{
    const qdParameterType* type;
    const char* text;
    // Handed to parseText as the value to keep when the text cannot be read.
    float current;
    float expected;
};

TEST (ParameterTypes, ParseTexts)
{
    const float unread = 0.3f; // the current value, kept where text cannot be read

    // Numbers beyond the range are clamped: "1000" Hz gives 1.0. Pan texts count from the centre,
    // so "R 25" is 0.5 + 25 / 100 and blank text is the centre itself. Accidentals shift the note
    // by one, "Cb3" being 60 - 1 = 59, and a letter without an octave is unreadable. List entries
    // match by their beginning, ignoring case and spaces. "2k5" is 2500 Hz, or 125 times the
    // lowest 20. For the last type, unreadable text gives 0 and not the current value.
    const ParseCase cases[] {
        { &hertz, "1000", unread, 1.0f },
        { &hertz, "500", unread, 0.5f },
        { &hertz, "abc", unread, unread },
        { &hertz, "nan", unread, unread },
        { &hertz, nullptr, unread, unread },
        { &count32, "40", unread, 0.25f },
        { &count32, "100", unread, 1.0f },
        { &level, "-6", unread, std::pow (10.0f, -0.45f) },
        { &level, "-200", unread, 0.0f },
        { &level, "20", unread, 1.0f },
        { &linearLevel, "-6.0206", unread, 0.5f },
        { &pan, "L 25", unread, 0.25f },
        { &pan, "-25", unread, 0.25f },
        { &pan, "R 25", unread, 0.75f },
        { &pan, "r 90", unread, 1.0f },
        { &pan, "  ", unread, 0.5f },
        { &note, "C3", unread, 60.0f / 127.0f },
        { &note, "c3", unread, 60.0f / 127.0f },
        { &note, "D#3", unread, 63.0f / 127.0f },
        { &note, "Db3", unread, 61.0f / 127.0f },
        { &note, "Cb3", unread, 59.0f / 127.0f },
        { &note, "60", unread, 60.0f / 127.0f },
        { &note, "200", unread, 1.0f },
        { &note, "C", unread, unread },
        { &note, "C99999999", unread, 1.0f },
        { &wave, "sq", unread, 1.0f / 3.0f },
        { &wave, "SAW", unread, 2.0f / 3.0f },
        { &wave, " s i", unread, 0.0f },
        { &wave, "x", unread, unread },
        { &frequency, "2k5", unread, std::log (125.0f) / std::log (1000.0f) },
        { &frequency, "0.5", unread, std::log (25.0f) / std::log (1000.0f) }, // read again as 500
        { &frequency, "-", unread, unread },
        { &time, "5ms", unread, 0.01f },
        { &time, "10", unread, 1.0f },
        { &time, "0", unread, 0.0f },
        { &onOff, "On", unread, 1.0f },
        { &onOff, "off", unread, 0.0f },
        { &onOff, "1", unread, 1.0f },
        { &channel, "Off", unread, 0.0f },
        { &channel, "3", unread, 3.0f / 16.0f },
        { &lsb, "0.12575", unread, 0.5f },
        { &power, "2.5", unread, 0.5f },
        { &depth, "-2.5", unread, 0.25f },
        { &depth, "50", unread, 1.0f },
        { &curve, "zz", unread, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text != nullptr ? c.text : "(null)");
        // One note is 1 / 127, about 0.008, so this tolerance still tells neighbouring notes
        // apart.
        EXPECT_NEAR (c.type->parseText (c.text, c.current), c.expected, 1.0e-4f);
    }
}

TEST (ParameterTypes, DisplayedTextParsesBackToTheValue)
{
    // The -1 makes the type count the entries, so each position has a text. The shared wave list
    // would fail here, as its top position shows nothing that could be read back.
    const qdParameterTypeString letters ("A|B|C|D", -1);
    const qdParameterType* types[] { &hertz, &count32, &note, &letters, &channel, &time, &frequency, &curve };

    for (const auto* type : types)
    {
        // 0.125 is exact in binary, so the loop reaches 1.0 without rounding error and tests both
        // ends.
        for (float n = 0.0f; n <= 1.0f; n += 0.125f)
        {
            char text[parameterTextCapacity];
            // The unit has to be part of the text: 1000 Hz shows as "1.00", and only "kHz" gives
            // its scale.
            type->getDisplayTextWithUnit (text, n);
            SCOPED_TRACE (text);
            // The display rounds to its precision; the plain values must agree to that precision.
            EXPECT_NEAR (type->toPlain (type->parseText (text, 0.0f)), type->toPlain (n),
                         std::fabs (type->toPlain (n)) * 0.01f + 0.06f);
        }
    }
}

TEST (ParameterTypes, IntegerRangeAndSteps)
{
    EXPECT_EQ (count32.toInteger (1.0f), 64);
    EXPECT_EQ (count32.toInteger (0.0f), 32);
    // Converting a float outside the int range is undefined, so the value must be bounded before
    // the cast. NaN ends at the low end and 1e30 at the top.
    EXPECT_EQ (count32.toInteger (std::numeric_limits<float>::quiet_NaN()), 32);
    EXPECT_EQ (count32.toInteger (1.0e30f), 64);
    EXPECT_EQ (count32.fromInteger (100), 1.0f);
    EXPECT_EQ (count32.fromInteger (0), 0.0f);
    // 0.5 is 48; step size 2 adds the big step of 4, giving 52 and (52 - 32) / 32. Size 0 moves by
    // a single integer.
    EXPECT_FLOAT_EQ (count32.step (0.5f, 1, 2), 20.0f / 32.0f); // bigStep 4
    EXPECT_FLOAT_EQ (count32.step (0.5f, 1, 0), 17.0f / 32.0f);
    // Continuous types move by 0.05 at size 2 and 0.005 at size 0, and stop at 0 and 1.
    EXPECT_FLOAT_EQ (hertz.step (0.5f, 1, 2), 0.55f);
    EXPECT_FLOAT_EQ (hertz.step (0.5f, -1, 0), 0.495f);
    EXPECT_EQ (hertz.step (0.99f, 1, 2), 1.0f);
    EXPECT_EQ (hertz.step (0.01f, -1, 2), 0.0f);
}

TEST (ParameterTypes, KindsAndFlags)
{
    // A kind does not identify one class: both dB types report 6 and both exponential ones 8.
    const std::pair<const qdParameterType*, int> kinds[] {
        { &hertz, 1 },       { &lsb, 2 },       { &depth, 3 },    { &power, 4 }, { &level, 6 },
        { &linearLevel, 6 }, { &frequency, 8 }, { &curve, 8 },    { &time, 9 },  { &count32, 10 },
        { &pan, 13 },        { &onOff, 14 },    { &channel, 15 }, { &note, 16 }, { &wave, 17 },
    };

    for (const auto& [type, kind] : kinds)
        EXPECT_EQ (type->getKind(), kind);

    EXPECT_EQ (level.getFlag(), 0);
    EXPECT_EQ (qdParameterTypeCutBoost ("%.1f", "dB", -12.0f, 12.0f).getFlag(), 0);
    EXPECT_EQ (hertz.getFlag(), 1);

    qdParameterTypeFloat flagged ("%.1f", nullptr, 0.0f, 1.0f);
    // Bit 8 is dropped: 0x102 is 0x100 + 2 and reads back as 2.
    flagged.setFlag (0x102);
    EXPECT_EQ (flagged.getFlag(), 2);
}

TEST (ParameterTypes, StringLists)
{
    // Starts at a value no list can have, so a call that fails to write the count is noticed.
    int count = -1;
    const char* const* list = wave.getStringList (&count);
    ASSERT_EQ (count, 3);
    EXPECT_STREQ (list[2], "Saw");
    EXPECT_EQ (wave.getIntRange(), 3);

    // The range is the last index, one less than the four entries counted.
    const qdParameterTypeString counted ("A|B|C|D", -1);
    EXPECT_EQ (counted.getIntRange(), 3);

    const qdParameterTypeString empty (nullptr, -1);
    EXPECT_EQ (empty.getStringList (&count), nullptr);
    EXPECT_EQ (count, 0);
    EXPECT_EQ (display (empty, 0.5f), "");
    EXPECT_EQ (empty.parseText ("anything", 0.25f), 0.25f);

    qdParameterTypeString replaced ("One|Two", -1);
    replaced.setStringList ("", -1);
    EXPECT_EQ (replaced.getIntRange(), 0);
}

TEST (ParameterTypes, HostileValuesStayBoundedAndEnd)
{
    const std::string longEntry (500, 'x');
    // The joined string ends with this statement, so the calls below rely on the type holding its
    // own copy of the text.
    const qdParameterTypeString longList ((longEntry + "|y").c_str(), -1);
    // The 500 characters are cut to the buffer size less one for the terminator, and adding a unit
    // must not push past that.
    EXPECT_EQ (display (longList, 0.0f).size(), parameterTextCapacity - 1);
    EXPECT_EQ (displayWithUnit (longList, 0.0f).size(), parameterTextCapacity - 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // None of these may hang or crash, whatever they show.
    for (const auto* type :
         std::initializer_list<const qdParameterType*> { &frequency, &time, &pan, &note, &wave, &level })
    {
        display (*type, nan);
        display (*type, infinity);
        display (*type, -infinity);
        displayWithUnit (*type, nan);
    }

    // The range spans forty powers of ten, so the ends are far too small and too large for usual
    // formatting; some text must still come out.
    const qdParameterTypeExp wide (1.0e-20f, 1.0e20f, "Hz", nullptr);
    EXPECT_FALSE (display (wide, 0.0f).empty());
    EXPECT_FALSE (display (wide, 1.0f).empty());

    // With the minimum above the maximum the span is negative: (35 - 68) / (2 - 68) = 0.5.
    // Clamping has to act on the normalised result, which is why 1000 lands on 0 and -1000 on 1.
    const qdParameterTypeFloat reversed ("%.1f", "ms", 68.0f, 2.0f);
    EXPECT_NEAR (reversed.parseText ("35", 0.0f), 0.5f, 1.0e-6f);
    EXPECT_EQ (reversed.parseText ("1000", 0.5f), 0.0f);
    EXPECT_EQ (reversed.parseText ("-1000", 0.5f), 1.0f);
}

// The sign goes only when the number shown is zero, as when -0.04 is rounded to "-0.0". "-0.05"
// has a digit other than zero and a lone "-" has no digit, so both keep it. The text is changed in
// place, hence the writable copy.
TEST (ParameterTypes, StripZeroSign)
{
    const std::pair<const char*, const char*> cases[] {
        { "-0.0", "0.0" }, { "+0", "0" }, { "-0.05", "-0.05" }, { "+12.0", "+12.0" }, { "", "" }, { "-", "-" },
    };

    for (const auto& [input, expected] : cases)
    {
        char text[16];
        std::strcpy (text, input);
        stripZeroSign (text);
        EXPECT_STREQ (text, expected);
    }
}
} // namespace
