#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/common/ParameterGlide.h"

#include <initializer_list>
#include <utility>

// The settle-or-glide step of an effect's block start for its ramped and gliding working values: on the first
// block after a rate change (`settleNow`) each takes its target at once, as if the settings had been there
// before the rate; on later blocks each ramps or glides toward it.
inline void followTargets (bool settleNow, int count, std::initializer_list<std::pair<BlockRamp*, float>> ramps,
                           std::initializer_list<std::pair<ParameterGlide*, float>> glides) noexcept
{
    for (const auto& [ramp, target] : ramps)
        if (settleNow)
            settle (*ramp, target);
        else
            toward (*ramp, target, count);
    for (const auto& [glide, target] : glides)
        if (settleNow)
            glide->jumpTo (target);
        else
            glide->moveTo (target);
}
