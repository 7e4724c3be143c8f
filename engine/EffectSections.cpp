/*
 * Maps each effect section to the effect id and search direction that find its part, and turns a
 * row's 0..1 value into a step name through the same index functions that the effects' headers
 * offer.
 */
#include "engine/EffectSections.h"

#include "dsp/common/UnitValue.h"
#include "dsp/effects/EffectIds.h"
#include "dsp/effects/TimbreProfiles.h"
#include "dsp/effects/delays/NuDelayLaws.h"

namespace
{
// An id no effect has: its search finds no part.
constexpr int unknownEffectId = -1;
} // namespace

EffectPartSearch effectPartSearch (EffectSection section) noexcept
{
    switch (section)
    {
        case EffectSection::springReverb: return { EffectId::springReverb, false };
        case EffectSection::delay: return { EffectId::nuDelay, false };
        // The one section searched from the end: of two parametric EQ parts in a patch, the later
        // is taken.
        case EffectSection::eq: return { EffectId::parametricEq, true };
        case EffectSection::tinctor: return { EffectId::timbre, false };
        case EffectSection::chorus: return { EffectId::quadChorus, false };
    }
    return { unknownEffectId, false };
}

int stepCount (SteppedEffectRow row) noexcept
{
    // A further row would need its own case here and in stepText, as both treat whatever is not
    // delayDivision as the Timbre's.
    return row == SteppedEffectRow::delayDivision ? nuDelayDivisionCount : numTimbreProfiles;
}

const char* stepText (SteppedEffectRow row, float value) noexcept
{
    const float v = unitValue (value);
    if (row == SteppedEffectRow::delayDivision)
        return nuDelayDivisions[nu_delay_laws::divisionIndex (v)].text;
    return timbreProfile (timbreProfileIndex (v)).name;
}
