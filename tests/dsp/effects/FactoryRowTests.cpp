#include "dsp/effects/FX_DelayMKII.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/MorFX_QuadChorus.h"
#include "dsp/effects/MorFX_SpringReverb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
template <typename Effect>
bool isA (const MorFX* effect)
{
    return dynamic_cast<const Effect*> (effect) != nullptr;
}
} // namespace

TEST (EffectFactory, RowsOfTheBuiltEffects)
{
    struct Row
    {
        unsigned int id;
        const char* name;
        bool (*hasClass) (const MorFX*);
    };
    const Row rows[] = {
        { 17, "NuDelay", &isA<FX_DelayMKII> },
        { 18, "Spring Reverb", &isA<MorFX_SpringReverb> },
        { 21, "Quad Chorus", &isA<MorFX_QuadChorus> },
        { 81, "Parametric EQ", &isA<MorFX_ParaEQ> },
    };
    for (const auto& row : rows)
    {
        char text[MorFX::textCapacity] = {};
        EXPECT_EQ (createMorFX (row.id, text, 7), nullptr);
        EXPECT_EQ (std::string (text), row.name);

        for (int tag : { 0, 7 })
        {
            std::unique_ptr<MorFX> effect (createMorFX (row.id, nullptr, tag));
            ASSERT_NE (effect, nullptr) << row.id;
            EXPECT_TRUE (row.hasClass (effect.get())) << row.id;
            EXPECT_EQ (effect->getTag(), tag);

            char own[MorFX::textCapacity] = {};
            effect->getParameterName (-1, own, sizeof own);
            EXPECT_EQ (std::string (own), row.name);
        }
    }
}
