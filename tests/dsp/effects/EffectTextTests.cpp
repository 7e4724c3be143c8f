// The texts every built effect shows for its parameters: the same whatever locale the host process runs in,
// and each one typed back in gives a value that shows the same text again.
#include "tests/dsp/effects/EffectRows.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <map>
#include <set>
#include <string>

using namespace effect_test;

namespace
{
// Parameters whose shown text cannot read back to the value that shows it, by design: left out of the read-back
// check.
const std::map<unsigned int, std::set<int>> notYetReadBack {
    // The band frequencies show the working frequency, which follows the held key: the same text stands for
    // different settings as keys change, and most settings show no text of their own.
    { 81, { 3, 6 } }, // Parametric EQ
    { 82, { 4 } }, // Hi/Lo Filter: Slope has one setting and shows "ERROR" for every other value
};

bool readsBack (unsigned int id, int index)
{
    const auto found = notYetReadBack.find (id);
    return found == notYetReadBack.end() || found->second.count (index) == 0;
}

// With values just below the middle and the top, where texts change side or round to nothing.
constexpr float shownValues[] = { 0.0f, 0.02f, 0.1f, 0.33f, 0.4975f, 0.5f, 0.61f, 0.77f, 0.95f, 0.995f, 1.0f };

// The switch of an effect (its Sync), or -1.
int switchIndex (const MorFX& effect)
{
    for (int index = 0; index < MorFX::numParameters; ++index)
        if (effect.isSwitch (index))
            return index;
    return -1;
}

// Every parameter of every effect at a spread of values, with the effect's switch off and on: the shown text,
// typed back in, gives a value that shows the same text. One configured effect per row and switch setting serves
// all of its parameters and values (a fresh one for each would allocate and clear its lines every time): a
// parameter's text reads the stored values, which only setParameter changes, and each parameter goes back to its
// configured value before the next one is shown.
template <typename Check>
void forEveryShownText (Check&& check)
{
    for (const auto& row : builtEffectRows())
        for (float switchValue : { 0.0f, 1.0f })
        {
            auto effect = makeConfigured (row, 48000.0f);
            const int sw = switchIndex (*effect);
            if (sw >= 0)
                effect->setParameter (sw, switchValue);
            for (int index = 0; index < MorFX::numParameters; ++index)
            {
                if (! effect->isParameterUsed (index) || effect->isSwitch (index))
                    continue;
                const float configured = effect->getParameter (index);
                for (float value : shownValues)
                {
                    effect->setParameter (index, value);
                    check (row, *effect, index, value);
                }
                effect->setParameter (index, configured);
            }
        }
}

} // namespace

TEST (EffectTexts, ShownTextsParseBack)
{
    forEveryShownText (
        [] (const EffectRow& row, MorFX& effect, int index, float value)
        {
            const std::string shown = display (effect, index, -1.0f);
            if (shown.empty() || ! readsBack (row.id, index))
                return;
            effect.setParameter (index, effect.parseParameterText (index, shown.c_str()));
            EXPECT_EQ (display (effect, index, -1.0f), shown)
                << row.name << " (" << row.id << ") " << name (effect, index) << " [" << index << "] at " << value;
        });
}

// Typed texts read in the units they are shown in: the detuner's cents (50 at the top, squared) and
// milliseconds, a delay's Balance, a tape head's level, the wah's signed percentages and the
// decibels of Volume and the filters' levels.
TEST (EffectTexts, TypedTextsReadInTheirUnits)
{
    struct TextCase
    {
        unsigned int id;
        int index;
        const char* text;
        float value;
    };
    constexpr TextCase cases[] = {
        { 61, 2, "12.5 cent", 0.5f }, { 61, 2, "50.0 cent", 1.0f },      { 61, 2, "0.0 cent", 0.0f },
        { 61, 2, "80 cent", 1.0f },   { 61, 3, "22 ms", 17.0f / 35.0f }, { 61, 3, "5 ms", 0.0f },
        { 61, 3, "40 ms", 1.0f },     { 61, 2, "wide", 0.0f },           { 10, 4, "L x 0.75", 0.25f },
        { 10, 4, "R x 0.75", 0.75f }, { 11, 4, "R x 1.00", 0.5f },       { 10, 4, "middle", 0.5f },
        { 13, 5, "56.25 %", 0.5f },   { 13, 6, "100 %", 1.0f },          { 71, 3, "-50 %", 0.25f },
        { 71, 7, "+100 %", 1.0f },    { 71, 3, "none", 0.5f },           { 108, 0, "+0.0 dB", 0.5f },
        { 108, 0, "+13.0 dB", 1.0f }, { 108, 0, "-oo", 0.0f },           { 80, 2, "-6.0 dB", 0.25f },
        { 80, 0, "+24 dB", 1.0f },    { 80, 3, "flat", 0.5f },           { 82, 0, "+3.0 dB", 0.625f },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<MorFX> effect (createMorFX (c.id, nullptr, 0));
        ASSERT_NE (effect, nullptr) << c.id;
        EXPECT_NEAR (effect->parseParameterText (c.index, c.text), c.value, 1.0e-6f) << c.id << " " << c.text;
    }
}

// Under a locale whose decimal mark is a comma, the texts are still written with a '.', and a typed text reads
// as it does in the C locale.
TEST (EffectTexts, TextsIgnoreTheProcessLocale)
{
    const vantor::test::CommaLocale comma;
    if (comma.get() == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma could be found or built";

    forEveryShownText (
        [&comma] (const EffectRow& row, MorFX& effect, int index, float value)
        {
            const std::string inC = display (effect, index, -1.0f);
            const float parsedInC = effect.parseParameterText (index, inC.c_str());
            const locale_t previous = uselocale (comma.get());
            const std::string shown = display (effect, index, -1.0f);
            const float parsed = effect.parseParameterText (index, inC.c_str());
            uselocale (previous);
            EXPECT_EQ (shown, inC) << row.name << " [" << index << "] at " << value;
            EXPECT_EQ (parsed, parsedInC) << row.name << " [" << index << "] at " << value;
        });
}

// Typed texts read as the text they show, in any letter case, with or without their unit, in any locale: levels,
// frequencies (a typed "Hz" where "kHz" is shown), times, ratios, signed percentages, the words that stand before a
// number ("Inv", "S&H", "Gate"), names, and settings whose text shows the value in force. Numbers past either end
// read as that end.
TEST (EffectTexts, TypedTextsReadAsTheyAreShown)
{
    struct TypedCase
    {
        unsigned int id;
        int index;
        const char* typed;
        const char* shown;
    };
    constexpr TypedCase cases[] = {
        { 90, 0, "-6", "-6.0 dB" },     { 90, 0, "-6 dB", "-6.0 dB" },      { 90, 0, "+99 dB", "+20.0 dB" },
        { 90, 0, "-1e9", "-20.0 dB" },  { 91, 2, "-12.5dB", "-12.5 dB" },   { 91, 3, "4 : 1", "4.0 : 1" },
        { 93, 4, "10 ms", "10.00 ms" }, { 95, 2, "-20", "-20.0 dB" },       { 81, 0, "+3.5 dB", "+3.5 dB" },
        { 81, 4, "2 oct", "2.00 oct" }, { 51, 2, "4 ms", "4.000 ms" },      { 51, 3, "150", "150 %" },
        { 85, 2, "4000 Hz", "4 kHz" },  { 70, 2, "1.5 kHz", "1.50 kHz" },   { 70, 2, "1500 Hz", "1.50 kHz" },
        { 70, 5, "2 Hz", "2.00 Hz" },   { 70, 6, "s&h 30%", "S&H 30%" },    { 70, 6, "Sine 30%", "Sine 30%" },
        { 70, 7, "-40 %", "-40 %" },    { 100, 3, "-50", "-50 %" },         { 107, 5, "+25 %", "25 %" },
        { 107, 7, "1 kHz", "1000 Hz" }, { 103, 5, "inv 40 %", "Inv 40 %" }, { 11, 3, "R/L 40%", "R/L 40%" },
        { 14, 7, "Gate0%", "Gate0%" },  { 14, 8, "-60 dB", "-60.0 dB" },    { 17, 2, "1/8d", "1/8D" },
        { 17, 6, "1000", "1000 Hz" },   { 18, 0, "40", "40 ms" },           { 20, 4, "7.5 ms", " 7.5 ms" },
        { 30, 5, "2 ms", "2.00 ms" },   { 102, 2, "12000 Hz", "12000 Hz" }, { 7, 6, "10 dB/s", "10.0 dB/s" },
        { 7, 10, "20 Trk", "20 Trk" },  { 7, 10, "20 fix", "20 Fix" },      { 7, 3, "a#2", "A#2" },
        { 55, 2, "slow", "Slow" },      { 51, 7, "HAAS", "Haas" },          { 70, 4, "lp6", "LP6 " },
        { 70, 8, "a-s-r", "A-S-R" },    { 70, 11, "stereo", "Stereo" },     { 71, 5, "mod wah", "Mod Wah" },
        { 72, 4, "ee", "EE" },          { 104, 3, "soft", "Soft" },         { 106, 2, "neutral", "Neutral" },
        { 107, 10, "BRIT", "Brit" },    { 110, 2, "vocoder", "Vocoder" },   { 110, 5, "Right", "Right" },
        { 57, 6, "1/2", "1/2" },
    };
    const vantor::test::CommaLocale comma;
    for (const locale_t locale : { LC_GLOBAL_LOCALE, comma.get() })
    {
        if (locale == nullptr)
            continue;
        const locale_t previous = uselocale (locale);
        for (const auto& c : cases)
        {
            std::unique_ptr<MorFX> effect (createMorFX (c.id, nullptr, 0));
            ASSERT_NE (effect, nullptr) << c.id;
            effect->setSampleRate (48000.0f);
            effect->setParameter (c.index, effect->parseParameterText (c.index, c.typed));
            EXPECT_EQ (display (*effect, c.index, -1.0f), c.shown) << c.id << " [" << c.index << "] '" << c.typed << "'";
        }
        uselocale (previous);
    }
}

// A text that names nothing the parameter shows keeps its setting (and never gives NaN); a name list does not read
// a number as a name.
TEST (EffectTexts, NonsenseKeepsTheSetting)
{
    struct NonsenseCase
    {
        unsigned int id;
        int index;
        const char* typed;
    };
    constexpr NonsenseCase cases[] = {
        { 90, 0, "loud" },  { 93, 3, "" },     { 55, 2, "fast-ish" }, { 106, 2, "-3" },
        { 51, 7, "nan" },   { 70, 2, "Hz" },   { 103, 5, "inv" },     { 107, 10, nullptr },
        { 70, 11, "both" }, { 70, 5, "fast" }, { 110, 5, "middle" },  { 90, 0, "6 ms" },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<MorFX> effect (createMorFX (c.id, nullptr, 0));
        ASSERT_NE (effect, nullptr) << c.id;
        effect->setParameter (c.index, 0.3f);
        const float read = effect->parseParameterText (c.index, c.typed);
        EXPECT_EQ (read, effect->getParameter (c.index))
            << c.id << " [" << c.index << "] '" << (c.typed ? c.typed : "null") << "'";
    }
}
