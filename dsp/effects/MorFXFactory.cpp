#include "dsp/effects/MorFXFactory.h"

#include "dsp/effects/EffectIds.h"
#include "dsp/effects/FX_DelayMKII.h"
#include "dsp/effects/FX_Noop.h"
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/MorFX_QuadChorus.h"
#include "dsp/effects/MorFX_SpringReverb.h"
#include "dsp/effects/MorFX_Timbre.h"
#include "dsp/common/TextBuffer.h"

#include <new>

namespace
{
struct EffectEntry
{
    unsigned int id;
    const char* name;
    MorFX* (*make)();
};

template <typename Effect>
MorFX* make()
{
    return new (std::nothrow) Effect();
}

// The effects this build knows, by id.
constexpr EffectEntry effectTable[] = {
    { EffectId::nuDelay, "NuDelay", &make<FX_DelayMKII> },
    { EffectId::springReverb, "Spring Reverb", &make<MorFX_SpringReverb> },
    { EffectId::quadChorus, "Quad Chorus", &make<MorFX_QuadChorus> },
    { EffectId::parametricEq, "Parametric EQ", &make<MorFX_ParaEQ> },
    { EffectId::timbre, "Timbre", &make<MorFX_Timbre> },
    { EffectId::noop, "Noop", &make<FX_Noop> },
};

const EffectEntry* findEffect (unsigned int id)
{
    for (const auto& entry : effectTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
} // namespace

MorFX* createMorFX (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag)
{
    const auto* entry = findEffect (id);
    if (entry == nullptr)
        return nullptr;

    if (nameOut != nullptr)
    {
        copyText (nameOut, nameCapacity, entry->name);
        return nullptr;
    }

    MorFX* effect = entry->make();
    if (effect != nullptr)
        effect->setTag (tag);
    return effect;
}
