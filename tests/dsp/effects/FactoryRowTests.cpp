/*
 * Holds the effect factory to a table of ids, names and classes: each row is first asked for its
 * name alone, then built under two tags and checked for class, tag and the name the object itself
 * reports.
 */
#include "dsp/effects/EffectIds.h"
#include "dsp/effects/delays/FX_DelayMKII.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/modulation/MorFX_QuadChorus.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
template <typename Effect>
bool isA (const MorFX* effect)
{
    // Also true for a class derived from Effect, and false for a null pointer.
    return dynamic_cast<const Effect*> (effect) != nullptr;
}
} // namespace

TEST (EffectFactory, RowsOfTheBuiltEffects)
{
    struct Row
    {
        int id;
        const char* name;
        bool (*hasClass) (const MorFX*);
    };
    const Row rows[] = {
        { EffectId::nuDelay, "NuDelay", &isA<FX_DelayMKII> },
        { EffectId::springReverb, "Spring Reverb", &isA<MorFX_SpringReverb> },
        { EffectId::quadChorus, "Quad Chorus", &isA<MorFX_QuadChorus> },
        { EffectId::parametricEq, "Parametric EQ", &isA<MorFX_ParaEQ> },
    };
    for (const auto& row : rows)
    {
        char text[MorFX::textCapacity] = {};
        // Given a text buffer, the factory must fill in the name and return null, so there is no
        // object to own here.
        EXPECT_EQ (createMorFX (row.id, text, 7), nullptr);
        EXPECT_EQ (std::string (text), row.name);

        // Two different tags, so a factory that stored a fixed one would fail.
        for (int tag : { 0, 7 })
        {
            std::unique_ptr<MorFX> effect (createMorFX (row.id, nullptr, tag));
            // Ends the whole test, later rows included, because the lines below dereference the
            // effect.
            ASSERT_NE (effect, nullptr) << row.id;
            EXPECT_TRUE (row.hasClass (effect.get())) << row.id;
            EXPECT_EQ (effect->getTag(), tag);

            char own[MorFX::textCapacity] = {};
            effect->getEffectName (own, sizeof own);
            EXPECT_EQ (std::string (own), row.name);
        }
    }
}
