// The battery every effect the factory builds runs through, as a table over its rows: silence after the tail,
// the same sound in any block size, parameters swept and given hostile values while audio runs, tempos the
// tempo rule refuses, and no allocation in `process`. (Bursts of non-finite input, clicks and transients are
// measured over the same rows in EffectMeasureTests.)
#include "dsp/common/UnitValue.h"
#include "tests/dsp/effects/EffectRows.h"
#include "tests/support/AudioThreadCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <set>

using namespace effect_test;

namespace
{
// The neutral effect joins the battery with the built effects: it passes its input untouched.
constexpr unsigned int noopId = 128;

const std::vector<EffectRow>& batteryRows()
{
    static const std::vector<EffectRow> rows = []
    {
        auto all = builtEffectRows();
        all.push_back ({ noopId, "Noop", {}, 0.0, {}, true });
        return all;
    }();
    return rows;
}

class EffectBattery : public ::testing::TestWithParam<EffectRow>
{
protected:
    const EffectRow& row = GetParam();
};

std::string rowName (const ::testing::TestParamInfo<EffectRow>& info)
{
    return "id" + std::to_string (info.param.id);
}

// A sine with some noise on it: every effect sounds on it, and no two frames repeat.
Frames programme (int count, float rate)
{
    Frames frames = sine (count, 330.0, rate, 0.4f);
    const Frames hiss = noise (count, 0.05f);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] += hiss[i];
    return frames;
}

// The effect's own name (index -1): the factory's name, except for the effects that answer with
// a name of their own.
std::string ownName (unsigned int id, const char* listed)
{
    switch (id)
    {
        case 3: return "Tallverb";
        case 19: return "Cho+Rev";
        case 51: return "Stereo Width";
        case 55: return "Rotary";
        case 92: return "Multiband Comp";
        case 108: return "Volume";
        case 110: return "Modulate L->R";
        default: return listed;
    }
}

void runBlocks (MorFX& effect, Frames& frames, int block)
{
    run (effect, frames, block);
}
} // namespace

// Every id the factory builds is in the battery, under the name the factory gives it.
TEST (EffectBatteryRows, EveryBuiltIdHasARow)
{
    std::set<unsigned int> rowIds;
    for (const auto& row : batteryRows())
        rowIds.insert (row.id);
    for (unsigned int id = 0; id <= 300; ++id)
    {
        std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
        if (effect == nullptr)
            continue;
        EXPECT_EQ (rowIds.count (id), 1u) << "id " << id << " has no battery row";
        char listed[MorFX::textCapacity] = {};
        createMorFX (id, listed, 0);
        EXPECT_EQ (name (*effect, -1), ownName (id, listed)) << id;
    }
}

// A silent input after sound: the effect falls silent, then its tail runs out and it hands the silent blocks
// back untouched with the flag left set.
TEST_P (EffectBattery, SilenceInGivesSilenceOutAfterTheTail)
{
    for (float rate : testRates)
    {
        auto effect = makeConfigured (row, rate);
        ASSERT_NE (effect, nullptr);
        Frames sound = programme ((int) (0.2f * rate), rate);
        run (*effect, sound, 256);
        const int start = (int) (sound.size() / 2);
        // The tail allowance (up to ten seconds) follows the last sounding frame.
        const int limit = start + (int) ((row.tailSeconds + 12.0) * rate);
        const auto tail = runSilentTail (*effect, 512, start, limit);
        if (row.id == noopId)
            continue; // the neutral effect never touches the flag
        EXPECT_GE (tail.untouchedAt, 0) << row.name << " at " << rate << ": the tail never ran out";
        EXPECT_LE (tail.lastSounding, start + (int) (row.tailSeconds * rate)) << row.name << " at " << rate;
    }
}

// A control moved away and then returned to 0 (each control on its own, the others at the row's settings), and
// every control returned to its default (the row's setting, which bounds the tail), as automation returning
// does; then silence in. Returned to 0 (where a control may well lengthen the tail, as a feedback of -99 %
// does), the effect holds no offset: over the half second after twelve seconds of silence the mean of its
// output is below -120 dBFS or a tenth of its RMS. Returned to its defaults, it gives silence out once its tail has ended, and goes
// idle.
TEST_P (EffectBattery, ControlsReturnedToZeroOrDefaultLeaveNoOffset)
{
    const float rate = 48000.0f;
    const int block = 512;
    const auto configured = makeConfigured (row, rate);
    ASSERT_NE (configured, nullptr);
    for (int returned = -1; returned < MorFX::numParameters; ++returned) // -1: all to their defaults
    {
        auto effect = makeConfigured (row, rate);
        for (int index = 0; index < MorFX::numParameters; ++index)
            if (returned < 0 || index == returned)
                effect->setParameter (index, 0.6f);
        Frames sound = programme ((int) (0.2f * rate), rate);
        run (*effect, sound, 256);
        for (int index = 0; index < MorFX::numParameters; ++index)
            if (returned < 0 || index == returned)
                effect->setParameter (index, returned < 0 ? configured->getParameter (index) : 0.0f);
        sound = programme ((int) (0.2f * rate), rate);
        run (*effect, sound, 256);
        if (returned < 0)
        {
            const auto tail = runSilentTail (*effect, block, 0, (int) ((row.tailSeconds + 12.0) * rate));
            if (row.id == noopId)
                continue;
            EXPECT_GE (tail.untouchedAt, 0) << row.name << ": the tail never ran out";
            EXPECT_LE (tail.lastSounding, (int) ((row.tailSeconds + 1.0) * rate)) << row.name;
            continue;
        }
        const int quiet = (int) (12.0f * rate) / block, measured = (int) (0.5f * rate) / block;
        double sum[2] = {}, squares[2] = {};
        for (int b = 0; b < quiet + measured; ++b)
        {
            Frames out = silence (block);
            bool silent = true;
            effect->process (out.data(), block, 0.0, &silent);
            if (b >= quiet)
                for (int i = 0; i < block; ++i)
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        const double x = out[2 * (std::size_t) i + (std::size_t) ch];
                        sum[ch] += x;
                        squares[ch] += x * x;
                    }
        }
        // An offset is as large as the output itself; a tail still ringing (a long feedback) averages out.
        for (int ch = 0; ch < 2; ++ch)
        {
            const double mean = std::fabs (sum[ch] / (measured * block));
            const double level = std::sqrt (squares[ch] / (measured * block));
            EXPECT_TRUE (mean <= 1.0e-6 || mean <= 0.1 * level)
                << row.name << " control " << returned << ": mean " << mean << ", RMS " << level;
        }
    }
}

// Blocks of 1, 7, 128 and 4096 frames give what one long block gives (where the effect is block-size
// independent), and the same level otherwise.
TEST_P (EffectBattery, BlockSizesGiveTheSameSound)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        const int count = (int) (0.25f * rate);
        Frames whole = programme (count, rate);
        auto reference = makeConfigured (row, rate);
        runBlocks (*reference, whole, count);
        for (int block : { 1, 7, 128, 4096 })
        {
            Frames cut = programme (count, rate);
            auto effect = makeConfigured (row, rate);
            runBlocks (*effect, cut, block);
            ASSERT_TRUE (allFinite (cut)) << row.name;
            if (row.blockSizeIndependent)
                EXPECT_LE (largestDifference (whole, cut, 0, count), 1.0e-5f)
                    << row.name << " in blocks of " << block << " at " << rate;
            else
                EXPECT_NEAR (20.0 * std::log10 (monoRms (cut, count / 2, count) / monoRms (whole, count / 2, count)), 0.0, 1.0)
                    << row.name << " in blocks of " << block << " at " << rate;
        }
    }
}

// Wherever an effect says its frames sound alike however they are cut (the engine then processes a block its
// player's controllers cut into pieces at once), a block cut into pieces gives the same bits as the block whole:
// at the row's settings and through a step of every parameter to 0, to a middle value and to 1 and the glides
// that follow.
TEST_P (EffectBattery, WhatSoundsAlikeHoweverCutIsTheSameInPieces)
{
    const float rate = 48000.0f;
    constexpr int block = 128, blocksPerStep = 40;
    const int cuts[] = { 37, 69, 101 }; // off the 32-frame grid of the engine's control period
    std::vector<std::pair<int, float>> steps;
    for (int index = 0; index < MorFX::numParameters; ++index)
        for (float value : { 0.0f, 0.37f, 1.0f })
            steps.push_back ({ index, value });
    const int blocks = blocksPerStep * (static_cast<int> (steps.size()) + 1);
    Frames whole = programme (block * blocks, rate);
    Frames cut = whole;
    auto wholeEffect = makeConfigured (row, rate);
    auto cutEffect = makeConfigured (row, rate);
    int promised = 0;
    for (int b = 0; b < blocks; ++b)
    {
        if (b % blocksPerStep == 0 && b > 0)
        {
            const auto [index, value] = steps[static_cast<std::size_t> (b / blocksPerStep - 1)];
            wholeEffect->setParameter (index, value);
            cutEffect->setParameter (index, value);
        }
        const bool alike = wholeEffect->soundsAlikeHoweverCut();
        ASSERT_EQ (alike, cutEffect->soundsAlikeHoweverCut()) << row.name << " block " << b;
        bool silent = false;
        float* const frames = cut.data() + 2 * b * block;
        wholeEffect->process (whole.data() + 2 * b * block, block, 0.0, &silent);
        if (alike)
        {
            ++promised;
            int from = 0;
            for (int to : { cuts[0], cuts[1], cuts[2], block })
            {
                silent = false;
                cutEffect->process (frames + 2 * from, to - from, 0.0, &silent);
                from = to;
            }
        }
        else
        {
            cutEffect->process (frames, block, 0.0, &silent);
        }
        // Only the blocks said to sound alike are compared: the instances of an effect whose sound is random
        // (vinyl noise, a tape's wow) differ while it is random. A cut that left a difference in the state shows in
        // the blocks said to sound alike after it.
        if (alike)
        {
            ASSERT_EQ (std::memcmp (whole.data() + 2 * b * block, frames, sizeof (float) * 2 * block), 0)
                << row.name << " block " << b << ", after " << promised << " said to sound alike however cut";
        }
    }
}

// Each parameter swept from 0 to 1 while audio runs, then given NaN, -1, 2 and infinity as the instrument's
// entries hand them on (see UnitValue.h; 0 standing for a NaN): the output stays finite and bounded, and the
// stored value is the one handed on.
TEST_P (EffectBattery, ParametersSweptAndHostileStayFiniteAndBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float rate : { 44100.0f, 192000.0f })
        for (int index = 0; index < MorFX::numParameters; ++index)
        {
            auto effect = makeConfigured (row, rate);
            const int block = 64;
            const int sweepBlocks = (int) (0.1f * rate) / block;
            Frames frames = programme (block * (sweepBlocks + 4 * 40), rate);
            float peakOut = 0.0f;
            int at = 0;
            const auto step = [&] (int blocks)
            {
                for (int b = 0; b < blocks; ++b, at += block)
                {
                    bool silent = false;
                    effect->process (frames.data() + 2 * at, block, 0.0, &silent);
                    for (int i = 2 * at; i < 2 * (at + block); ++i)
                    {
                        ASSERT_TRUE (std::isfinite (frames[(std::size_t) i]))
                            << row.name << " parameter " << index << " at " << rate;
                        peakOut = std::max (peakOut, std::fabs (frames[(std::size_t) i]));
                    }
                }
            };
            for (int b = 0; b < sweepBlocks; ++b)
            {
                effect->setParameter (index, (float) b / (float) (sweepBlocks - 1));
                step (1);
            }
            const std::pair<float, float> hostile[] = { { nan, 0.0f }, { -1.0f, 0.0f }, { 2.0f, 1.0f }, { inf, 1.0f } };
            for (auto [value, stored] : hostile)
            {
                const float before = effect->getParameter (index);
                effect->setParameter (index, unitValueFromOutside (value, 0.0f));
                if (row.id == noopId)
                    EXPECT_EQ (effect->getParameter (index), before);
                else
                    EXPECT_EQ (effect->getParameter (index), stored) << row.name << " parameter " << index;
                step (40);
            }
            EXPECT_LE (peakOut, 8.0f) << row.name << " parameter " << index << " at " << rate;
        }
}

// Tempos the tempo rule refuses (0, negative, no number, infinite, beyond 999) leave the effect as it was.
TEST_P (EffectBattery, RefusedTemposChangeNothing)
{
    const float rate = 48000.0f;
    std::vector<std::vector<Setting>> variants = { row.settings };
    if (auto probe = makeConfigured (row, rate); probe != nullptr && probe->isSwitch (1))
        variants.push_back (with (row.settings, 1, 1.0f)); // synced
    for (const auto& settings : variants)
    {
        auto plain = makeConfigured ({ row.id, row.name, settings, row.tailSeconds }, rate);
        auto bothered = makeConfigured ({ row.id, row.name, settings, row.tailSeconds }, rate);
        for (float bpm :
             { 0.0f, -120.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e6f })
            bothered->setTempo (bpm, bpm / (60.0f * rate));
        Frames a = programme ((int) (0.3f * rate), rate);
        Frames b = a;
        run (*plain, a, 256);
        run (*bothered, b, 256);
        EXPECT_EQ (a, b) << row.name;
    }
}

// Blocks of every size, silent blocks and changes of every parameter and of the tempo between blocks, and a restart
// (the effect of a section switched off and on again) after its lines were partly cleared: none of it allocates on
// the audio side.
TEST_P (EffectBattery, ProcessAndRestartNeverAllocate)
{
    if (! vantor::test::audioThreadCallsAreCounted())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";
    const float rate = 48000.0f;
    auto effect = makeConfigured (row, rate);
    Frames frames = programme (8192, rate);
    std::vector<std::pair<int, float>> changes;
    for (int index = 0; index < MorFX::numParameters; ++index)
        changes.push_back ({ index, index % 2 == 0 ? 0.9f : 0.2f });

    Frames quiet = silence (1024);

    vantor::test::AllocationCounter allocations;
    int at = 0;
    for (int block : { 1, 7, 128, 4096, 512 })
    {
        for (const auto& [index, value] : changes)
            effect->setParameter (index, value);
        effect->setTempo (90.0f + (float) block, 0.0f);
        bool silent = false;
        effect->process (frames.data() + 2 * at, block, 0.0, &silent);
        at += block;
    }
    for (int i = 0; i < 4; ++i)
    {
        std::fill (quiet.begin(), quiet.end(), 0.0f);
        bool silent = true;
        effect->process (quiet.data(), 1024, 0.0, &silent);
    }
    effect->clearLinesAhead (4096);
    effect->restart();
    bool silent = false;
    effect->process (frames.data(), 512, 0.0, &silent);
    EXPECT_EQ (allocations.count(), 0) << row.name;
}

INSTANTIATE_TEST_SUITE_P (FactoryEffects, EffectBattery, ::testing::ValuesIn (batteryRows()), rowName);
