// What the plug-in asks the engine of its effect sections: the part each is found in, and the named steps of the
// section rows that pick one of a list.
#include "engine/EffectSections.h"

#include "dsp/effects/EffectIds.h"
#include "dsp/effects/TimbreProfiles.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <set>
#include <string>

TEST (EngineEffectSections, EachSectionIsFoundByItsOwnEffect)
{
    struct Case
    {
        EffectSection section;
        int effectId;
        bool fromTheEnd;
    };
    const Case cases[] = {
        { EffectSection::springReverb, EffectId::springReverb, false },
        { EffectSection::delay, EffectId::nuDelay, false }, // not the plain Delay effect
        { EffectSection::eq, EffectId::parametricEq, true }, // the patches' last EQ, after any in the chain before
        { EffectSection::tinctor, EffectId::timbre, false },
        { EffectSection::chorus, EffectId::quadChorus, false },
    };
    static_assert (std::size (cases) == effectSectionCount);
    for (const auto& c : cases)
    {
        const auto search = effectPartSearch (c.section);
        EXPECT_EQ (search.effectId, c.effectId) << static_cast<int> (c.section);
        EXPECT_EQ (search.fromTheEnd, c.fromTheEnd) << static_cast<int> (c.section);
    }
}

TEST (EngineEffectSections, EveryStepIsNamedOnceInOrderAndAnyValueNamesOne)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        SteppedEffectRow row;
        int steps;
        std::string first, last;
    };
    const Case cases[] = {
        { SteppedEffectRow::delayDivision, 20, "1/16", "16/4" },
        { SteppedEffectRow::tinctorProfile, numTimbreProfiles, timbreProfile (0).name,
          timbreProfile (numTimbreProfiles - 1).name },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first);
        ASSERT_EQ (stepCount (c.row), c.steps);

        // Step k's value k / (steps - 1) names step k: each name once, from the first to the last.
        std::set<std::string> names;
        for (int k = 0; k < c.steps; ++k)
            names.insert (stepText (c.row, (float) k / (float) (c.steps - 1)));
        EXPECT_EQ ((int) names.size(), c.steps);
        EXPECT_EQ (stepText (c.row, 0.0f), c.first);
        EXPECT_EQ (stepText (c.row, 1.0f), c.last);

        // A value outside 0..1 names the nearer end; a NaN the first step.
        for (const float below : { -0.5f, -infinity, nan })
            EXPECT_EQ (stepText (c.row, below), c.first) << below;
        for (const float above : { 1.5f, infinity })
            EXPECT_EQ (stepText (c.row, above), c.last) << above;
    }
}
