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

constexpr float shownValues[] = { 0.0f, 0.02f, 0.1f, 0.33f, 0.5f, 0.61f, 0.77f, 0.95f, 1.0f };

// The switch of an effect (its Sync), or -1.
int switchIndex (const MorFX& effect)
{
    for (int index = 0; index < MorFX::numParameters; ++index)
        if (effect.isSwitch (index))
            return index;
    return -1;
}

// A fresh effect of `row` with its switch at `switchValue` (when it has one) and `index` at `value`.
std::unique_ptr<MorFX> effectShowing (const EffectRow& row, float switchValue, int index, float value)
{
    auto effect = makeConfigured (row, 48000.0f);
    const int sw = switchIndex (*effect);
    if (sw >= 0)
        effect->setParameter (sw, switchValue);
    effect->setParameter (index, value);
    return effect;
}

// Every parameter of every effect at a spread of values, with the effect's switch off and on: the shown text,
// typed back in, gives a value that shows the same text.
template <typename Check>
void forEveryShownText (Check&& check)
{
    for (const auto& row : builtEffectRows())
        for (float switchValue : { 0.0f, 1.0f })
            for (int index = 0; index < MorFX::numParameters; ++index)
                for (float value : shownValues)
                {
                    auto effect = effectShowing (row, switchValue, index, value);
                    if (! effect->isParameterUsed (index) || effect->isSwitch (index))
                        continue;
                    check (row, *effect, index, value);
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
