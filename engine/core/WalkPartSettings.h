#pragma once

#include <array>
#include <cstdint>

class MorFX;

// The audio side's copy of what the walk reads of each Effect part in every sub-block, packed so that the
// walk reads a line or two instead of several lines of every part: the part's effect (none while the part
// is muted), its output mode and, read only by parts that send their output on, the output gains and the
// send amounts. The sub-block mixer fills it again whenever the parts' walk version moves.
struct WalkPartSettings
{
    static constexpr int partLimit = 64;

    struct Walk
    {
        MorFX* effect = nullptr;
        std::int32_t outputMode = 0;
        std::int32_t isEffectPart = 0;
    };

    struct Output
    {
        float left = 0.0f, right = 0.0f;
        std::array<float, 4> sends {};
    };

    std::array<Walk, partLimit> walk {};
    std::array<Output, partLimit> output {};
};
