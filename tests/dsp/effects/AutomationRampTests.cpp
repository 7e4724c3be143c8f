#include "dsp/effects/modulation/PhaserFamily.h"
#include "dsp/effects/resonant/MorFX_Wah.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace effect_test;

namespace
{
// A host's automation ramp of parameter `index` from `from` to `to` over `seconds`, one new value per 128-frame
// block, starting at `rampAt`: the (frame, value) pairs sineThroughSteps takes.
std::vector<std::pair<int, float>> rampSteps (int rampAt, float seconds, float from, float to)
{
    const int blocks = (int) (seconds * stepTestRate) / stepTestBlock;
    std::vector<std::pair<int, float>> steps;
    for (int k = 1; k <= blocks; ++k)
        steps.push_back ({ rampAt + k * stepTestBlock, from + (to - from) * (float) k / (float) blocks });
    return steps;
}

struct RampCase
{
    std::string name;
    int index;
    float seconds;
    // Renders a 440 Hz sine through the effect set to `start` for `index`, with `steps` applied on the way.
    Frames (*render) (float start, int total, int index, const std::vector<std::pair<int, float>>& steps);
};

template <typename Effect>
Frames renderThrough (float start, int total, int index, const std::vector<std::pair<int, float>>& steps)
{
    return sineThroughSteps<Effect> ({ { index, start } }, total, index, steps);
}
} // namespace

// A host's smooth automation of the talk box's Vowel or Env Mod, or of the deep phaser's Env Mod, moves the
// filters little from block to block: each value is taken as it comes (the filters glide to it), so the sound
// follows the ramp instead of moving in handed-over steps, which would still be fading 0.2 s after the ramp ended.
// (The sweep's own sound, formants and notches passing through the tone, is not held to a steady setting's step:
// jumps, which are handed over, are measured beside each effect's own tests.)
TEST (AutomationRamps, VowelAndEnvModRampsAreFollowedAsTheyCome)
{
    constexpr float from = 0.2f, to = 0.8f;
    const std::vector<RampCase> cases = {
        { "TalkBox Vowel", MorFX_TalkBox::vowelIndex, 2.0f, renderThrough<MorFX_TalkBox> },
        { "TalkBox Vowel", MorFX_TalkBox::vowelIndex, 0.5f, renderThrough<MorFX_TalkBox> },
        { "TalkBox Env Mod", MorFX_TalkBox::envModIndex, 2.0f, renderThrough<MorFX_TalkBox> },
        { "TalkBox Env Mod", MorFX_TalkBox::envModIndex, 0.5f, renderThrough<MorFX_TalkBox> },
        { "Deep Phaser Env Mod", MorFX_DeepPhaser::envModIndex, 2.0f, renderThrough<MorFX_DeepPhaser> },
        { "Deep Phaser Env Mod", MorFX_DeepPhaser::envModIndex, 0.5f, renderThrough<MorFX_DeepPhaser> },
    };
    const int rampAt = (int) (1.5f * stepTestRate) / stepTestBlock * stepTestBlock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name + " over " + std::to_string (c.seconds) + " s");
        const auto steps = rampSteps (rampAt, c.seconds, from, to);
        const int rampEnd = steps.back().first;
        const int total = rampEnd + (int) stepTestRate;
        const Frames ramped = c.render (from, total, c.index, steps);
        const Frames atEnd = c.render (to, total, c.index, {});
        EXPECT_LE (largestDifference (ramped, atEnd, rampEnd + (int) (0.2f * stepTestRate), total), 1.0e-2f)
            << "0.2 s after the ramp";
        EXPECT_LE (largestDifference (ramped, atEnd, rampEnd + (int) (0.3f * stepTestRate), total), 1.0e-3f)
            << "0.3 s after the ramp";
    }
}
