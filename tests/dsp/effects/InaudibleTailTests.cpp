// A tail that ends once it can no longer be heard (the engine asks its effects for this): it ends long
// before the full tail length, cuts nothing that sounds above -120 dBFS, and a delay forgets what its line
// held beyond the taps, so that a longer delay set later brings back no old echo.
#include "dsp/common/Random.h"
#include "tests/dsp/effects/EffectRows.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
constexpr int block = 256;
constexpr float inaudible = 1.0e-6f; // -120 dBFS

// The rows of the five effects the instrument runs, and a delay whose echo comes back after a long quiet gap.
std::vector<EffectRow> tailRows()
{
    std::vector<EffectRow> rows;
    for (const auto& row : builtEffectRows())
        for (unsigned int id : { 17u, 18u, 21u, 81u, 106u })
            if (row.id == id)
                rows.push_back (row);
    rows.push_back ({ 17, "NuDelay, long echo", { { 1, 0.0f }, { 2, 0.7f }, { 5, 0.25f } }, 20.0 });
    return rows;
}

// A sounding stretch, then silent blocks with the flag set until the tail hands a block back untouched (or
// the limit). `blocks` holds every silent block's output, the untouched one last.
struct TailRun
{
    std::vector<Frames> blocks;
    int endedAt = -1; // index of the first block the effect left silent, or -1
};

TailRun runTail (const EffectRow& row, float rate, bool endWhenInaudible)
{
    seedRandom (7);
    TailRun result;
    auto effect = makeConfigured (row, rate);
    if (effect == nullptr)
        return result;
    effect->setTailEndsWhenInaudible (endWhenInaudible);
    Frames sound = sine ((int) (0.3f * rate), 330.0, rate, 0.4f);
    run (*effect, sound, block);

    const int limit = (int) ((row.tailSeconds + 12.0) * rate) / block;
    for (int b = 0; b < limit; ++b)
    {
        Frames out = silence (block);
        bool silent = true;
        effect->process (out.data(), block, 0.0, &silent);
        result.blocks.push_back (out);
        if (silent)
        {
            result.endedAt = b;
            break;
        }
    }
    return result;
}

float peakFrom (const std::vector<Frames>& blocks, std::size_t first)
{
    float p = 0.0f;
    for (std::size_t b = first; b < blocks.size(); ++b)
        for (float x : blocks[b])
            p = std::max (p, std::fabs (x));
    return p;
}

class InaudibleTail : public ::testing::TestWithParam<EffectRow>
{
};

TEST_P (InaudibleTail, EndsEarlyWithoutCuttingWhatSounds)
{
    const auto& row = GetParam();
    for (float rate : { 44100.0f, 96000.0f })
    {
        SCOPED_TRACE (std::string (row.name) + " at " + std::to_string ((int) rate));
        const TailRun full = runTail (row, rate, false);
        const TailRun early = runTail (row, rate, true);
        ASSERT_GE (full.endedAt, 0);
        ASSERT_GE (early.endedAt, 0) << "the inaudible tail never ended";
        EXPECT_LT (early.endedAt, full.endedAt);

        // Up to the end the blocks are the full tail's, sample for sample; what the full tail still plays
        // after that lies below -120 dBFS.
        const auto ended = (std::size_t) early.endedAt;
        for (std::size_t b = 0; b < ended; ++b)
            ASSERT_EQ (early.blocks[b], full.blocks[b]) << "block " << b;
        EXPECT_LT (peakFrom (full.blocks, ended), inaudible);
        // The block that ended the tail was processed, quietly; nothing afterwards is touched.
        EXPECT_LT (peakFrom (early.blocks, ended), inaudible);
    }
}

INSTANTIATE_TEST_SUITE_P (InstrumentEffects, InaudibleTail, ::testing::ValuesIn (tailRows()),
                          [] (const ::testing::TestParamInfo<EffectRow>& testCase)
                          {
                              std::string name;
                              for (const char* c = testCase.param.name; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });

// After the tail ended, the delay is made as long as it goes and sound resumes as silence: nothing of the
// note that was played before comes back.
TEST (InaudibleTailOfTheDelay, ALongerDelayLaterBringsBackNoOldEcho)
{
    constexpr float rate = 48000.0f;
    const EffectRow row { 17, "NuDelay", { { 1, 0.0f }, { 2, 0.2f }, { 5, 0.0f } }, 9.0 };
    auto effect = makeConfigured (row, rate);
    ASSERT_NE (effect, nullptr);
    effect->setTailEndsWhenInaudible (true);
    Frames sound = sine ((int) (0.3f * rate), 330.0, rate, 0.4f);
    run (*effect, sound, block);

    bool ended = false;
    for (int b = 0; b < (int) (10.0f * rate) / block && ! ended; ++b)
    {
        Frames out = silence (block);
        bool silent = true;
        effect->process (out.data(), block, 0.0, &silent);
        ended = silent;
    }
    ASSERT_TRUE (ended);

    effect->setParameter (2, 1.0f);
    Frames after = silence ((int) (5.0f * rate));
    run (*effect, after, block);
    EXPECT_LT (peak (after, 0, (int) (after.size() / 2)), inaudible);
}
} // namespace
