// The insert-effect base, the neutral effect and the factory contract.
#include "dsp/effects/EffectIds.h"
#include "dsp/effects/FX_Noop.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"
#include "tests/dsp/effects/EffectTestSupport.h"

#include "dsp/common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using effect_test::display;
using effect_test::name;

namespace
{
// An effect with every parameter kind, to test the base laws.
class AllKinds final : public MorFX
{
public:
    AllKinds()
    {
        for (int i = 0; i < 10; ++i)
            parameterKinds[i] = i;
        parameterKinds[10] = 42; // unknown kinds behave as kind 0
    }
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override
    {
        formatParameterDisplay (index, text, capacity, value);
    }
};

} // namespace

TEST (EffectFactory, IdsOutsideTheListGiveNoEffectAndTheNeutralOneCarriesItsTag)
{
    for (const unsigned id : { 24u, 29u, 39u, 109u, 127u, 129u, 4000000000u })
        EXPECT_EQ (createMorFX (id, nullptr, 0), nullptr) << id;

    std::unique_ptr<MorFX> noop (createMorFX (EffectId::noop, nullptr, 7));
    ASSERT_NE (noop, nullptr);
    EXPECT_NE (dynamic_cast<FX_Noop*> (noop.get()), nullptr);
    EXPECT_EQ (noop->getTag(), 7);

    char nameOut[MorFX::textCapacity] = "unchanged";
    EXPECT_EQ (createMorFX (EffectId::noop, nameOut, 3), nullptr);
    EXPECT_STREQ (nameOut, "Noop");
    char other[MorFX::textCapacity] = "unchanged";
    EXPECT_EQ (createMorFX (129, other, 3), nullptr);
    EXPECT_STREQ (other, "unchanged");
}

// Every effect, the instrument's five sections included, holds a rate to what it can size itself for by one rule:
// no number, or none above 0, is 44.1 kHz, and the rest is held within 8 to 768 kHz. An effect told a rate the
// rule changes renders exactly as one told the rate the rule makes of it.
TEST (EffectBase, EveryEffectTakesABadRateByTheOneRule)
{
    struct Case
    {
        float asked, meant;
    };
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), 44100.0f },
                           { std::numeric_limits<float>::infinity(), 44100.0f },
                           { -5.0f, 44100.0f },
                           { 0.0f, 44100.0f },
                           { 1000.0f, 8000.0f } };
    const auto rendered = [] (unsigned int id, float rate)
    {
        seedRandom (0x2545f491u);
        std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
        effect->setSampleRate (rate);
        auto frames = effect_test::sine (2048, 440.0, 44100.0, 0.5f);
        effect_test::run (*effect, frames, 256);
        return frames;
    };
    int effects = 0;
    for (unsigned int id = 0; id <= 255; ++id)
    {
        if (std::unique_ptr<MorFX> probe (createMorFX (id, nullptr, 0)); probe == nullptr)
            continue;
        ++effects;
        for (const auto& c : cases)
            EXPECT_EQ (rendered (id, c.asked), rendered (id, c.meant)) << "effect " << id << " rate " << c.asked;
    }
    EXPECT_EQ (effects, 63);
}

TEST (EffectFactory, TheNeutralEffectPassesAudioAndKeepsItsValues)
{
    std::unique_ptr<MorFX> noop (createMorFX (EffectId::noop, nullptr, 0));
    noop->setSampleRate (48000.0f);
    noop->setParameter (0, 1.0f);
    EXPECT_FLOAT_EQ (noop->getParameter (0), 0.5f);

    float frames[4] = { 0.1f, -0.2f, 0.3f, -0.4f };
    bool silent = true;
    noop->process (frames, 2, 0.0, &silent);
    EXPECT_TRUE (silent);
    EXPECT_FLOAT_EQ (frames[3], -0.4f);

    EXPECT_EQ (name (*noop, -1), "Noop");
    EXPECT_EQ (name (*noop, 0), "Mix");
    EXPECT_EQ (name (*noop, 1), "Sync");
    EXPECT_EQ (name (*noop, 4), "");
    EXPECT_EQ (display (*noop, 0, 0.1f), "50 %"); // always the stored value
    EXPECT_TRUE (noop->isSwitch (1));
    EXPECT_FALSE (noop->isSwitch (0));
    EXPECT_EQ (noop->getNumSteps (3), 127);
    EXPECT_TRUE (noop->isParameterUsed (11));
}

TEST (EffectBase, KindLawsForNamesDisplaysAndParsing)
{
    AllKinds fx;
    struct Case
    {
        int index;
        const char* name;
        float value;
        const char* shown;
        const char* text;
        float parsed;
    };
    const Case cases[] = {
        { 0, "", 0.25f, "25 %", "250", 1.0f },        { 1, "Mix", 0.5f, "50 %", "30", 0.3f },
        { 2, "Sync", 0.6f, "ON", "OFF", 0.0f },       { 2, "Sync", 0.5f, "OFF", "ON", 1.0f },
        { 3, "Rate", 0.5f, "1.00 Hz", "-3", 0.0f },   { 3, "Rate", 1.0f, "20.00 Hz", "1", 0.5f },
        { 4, "Depth", 1.0f, "100 %", "abc", 0.0f },   { 5, "Delay", 0.5f, "10.0 ms", "10", 0.5f },
        { 6, "Gain", 1.0f, "18.0 dB", "12", 0.0f },   { 7, "Feedback", 0.0f, "0 %", "100", 1.0f },
        { 8, "Phase", 0.5f, "180 deg", "90", 0.25f }, { 9, "HF Damp", 0.25f, "75 %", "75", 0.25f },
        { 10, "", 0.5f, "50 %", "50", 0.5f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (name (fx, c.index), c.name) << c.index;
        EXPECT_EQ (display (fx, c.index, c.value), c.shown) << c.index;
        EXPECT_NEAR (fx.parseParameterText (c.index, c.text), c.parsed, 1e-5f) << c.index << " " << c.text;
    }
    EXPECT_EQ (name (fx, -1), "");
    EXPECT_EQ (display (fx, 0, -1.0f), "50 %"); // -1 shows the stored value
    fx.setParameter (1, 0.2f);
    EXPECT_EQ (display (fx, 1, -1.0f), "20 %");
    EXPECT_TRUE (fx.isSwitch (2));
    EXPECT_FALSE (fx.isSwitch (12));
}

// The factory knows 63 ids by name; every other id up to 300 has none. Names come whole into a buffer large
// enough, and are cut (never overrun) in a small one.
TEST (EffectFactory, TheWholeIdTableHasItsNames)
{
    int named = 0;
    for (unsigned int id = 0; id <= 300; ++id)
    {
        char text[MorFX::textCapacity] = "unchanged";
        EXPECT_EQ (createMorFX (id, text, 0), nullptr) << id;
        if (std::string (text) != "unchanged")
            ++named;
    }
    EXPECT_EQ (named, 63);

    const std::pair<unsigned int, const char*> rows[] = {
        { 0, "Reverb" },           { 3, "Room Reverb" },    { 9, "DiVade" },         { 17, "NuDelay" },
        { 19, "Chorus + Reverb" }, { 50, "Pan / Tremolo" }, { 51, "Stereo Wider" },  { 53, "Stereo Width" },
        { 82, "Hi/Lo Filter" },    { 107, "Amp-Cab" },      { 110, "Modulate L/R" }, { 128, "Noop" },
    };
    for (auto [id, expected] : rows)
    {
        char text[MorFX::textCapacity] = {};
        createMorFX (id, text, 0);
        EXPECT_STREQ (text, expected) << id;
    }
    char small[5] = {};
    createMorFX (5, small, sizeof small, 0);
    EXPECT_STREQ (small, "Non-");
}

// The walk tells an effect when its input is what an earlier effect's process left (already within the input
// bound): the effect then skips its own bound and must render the same frames, to the bit. `process` says
// whether its frames leave bounded: only a block it rendered does (not one before the delay lines exist).
TEST (EffectBase, AnInputKnownBoundedRendersAsABoundedOneAndProcessSaysWhatLeavesBounded)
{
    struct Row
    {
        int id;
        bool needsRate; // its delay line is made with the rate: a block before passes untouched
        int wetIndex; // the parameter that brings its wet signal in, or -1 when it is in already
    };
    for (const auto [id, needsRate, wetIndex] :
         { Row { EffectId::quadChorus, true, -1 }, Row { EffectId::nuDelay, true, -1 },
           Row { EffectId::parametricEq, false, -1 }, Row { EffectId::timbre, false, -1 },
           Row { EffectId::springReverb, true, MorFX_SpringReverb::mix } })
    {
        std::unique_ptr<MorFX> told (createMorFX (static_cast<unsigned int> (id), nullptr, 0));
        std::unique_ptr<MorFX> untold (createMorFX (static_cast<unsigned int> (id), nullptr, 0));
        ASSERT_NE (told, nullptr) << id;

        if (needsRate)
        {
            effect_test::Frames unprepared = effect_test::sine (64, 440.0, 48000.0);
            const effect_test::Frames before = unprepared;
            bool silent = false;
            EXPECT_FALSE (told->process (unprepared.data(), 64, 0.0, &silent)) << id;
            EXPECT_EQ (unprepared, before) << id;
        }

        told->setSampleRate (48000.0f);
        untold->setSampleRate (48000.0f);
        if (wetIndex >= 0)
            for (auto* fx : { told.get(), untold.get() })
                fx->setParameter (wetIndex, 0.6f);
        // Loud enough that the effects' own bound would clip it, were it not within the bound already.
        effect_test::Frames input = effect_test::sine (4096, 220.0, 48000.0, 15.0f);
        const effect_test::Frames hiss = effect_test::noise (4096, 0.9f);
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = std::clamp (input[i] + hiss[i], -inputBound, inputBound);
        effect_test::Frames a = input, b = input;
        for (int start = 0; start < 4096; start += 128)
        {
            if (start == 1024)
                for (auto* fx : { told.get(), untold.get() })
                    fx->setParameter (2, 0.8f);
            bool silentA = false, silentB = false;
            EXPECT_TRUE (told->process (a.data() + 2 * start, 128, 0.0, &silentA, true)) << id;
            EXPECT_TRUE (untold->process (b.data() + 2 * start, 128, 0.0, &silentB)) << id;
            EXPECT_EQ (silentA, silentB) << id;
        }
        EXPECT_EQ (0, std::memcmp (a.data(), b.data(), a.size() * sizeof (float))) << id;
        EXPECT_GT (effect_test::rms (a, 0, 0, 4096), 0.1) << id;
    }
}

namespace
{
// Halves what it renders; its tail lasts 64 frames. It leaves every block-start step to the base.
class Halving : public MorFX
{
public:
    Halving() { tailLength = 64; }

protected:
    void render (float* frames, int count, double, bool*) override
    {
        for (int i = 0; i < 2 * count; ++i)
            frames[i] *= 0.5f;
    }
};

// Fills in every block-start step one class above the effect that is made, as effect families do.
class StepFamily : public Halving
{
public:
    bool prepared = true, untouched = false;
    int changesSeen = 0;
    std::int32_t rearm = 64;

protected:
    bool isPrepared() const noexcept override { return prepared; }
    void afterChanges() override { ++changesSeen; }
    bool passesUntouched() const noexcept override { return untouched; }
    std::int32_t tailRearm() const noexcept override { return rearm; }
};

class FromStepFamily final : public StepFamily
{
};

// The frames of one block and the silence flag after `process`, or nothing when the block passed untouched.
struct BlockResult
{
    bool rendered;
    bool silentAfter;
    float first;
};

BlockResult runBlock (MorFX& fx, float value, bool silent)
{
    float frames[64];
    std::fill (std::begin (frames), std::end (frames), value);
    bool flag = silent;
    const bool rendered = fx.process (frames, 32, 0.0, &flag);
    return { rendered, flag, frames[0] };
}
} // namespace

TEST (EffectBase, ProcessLeavesOutOnlyTheBlockStepsAnEffectLeavesToTheBase)
{
    // The tail rule as the base runs it, whether called or run inline: a sounding block re-arms 64 frames,
    // silent blocks run on until the counter has passed below 0, then pass untouched with the flag left set.
    for (const bool everyStep : { true, false })
    {
        SCOPED_TRACE (everyStep ? "every step" : "filled steps");
        Halving plain;
        plain.setSampleRate (48000.0f);
        plain.runOnlySteps (everyStep ? MorFX::everyBlockStep : MorFX::filledSteps<Halving>());
        const BlockResult sounding = runBlock (plain, 0.5f, false);
        EXPECT_TRUE (sounding.rendered);
        EXPECT_EQ (sounding.first, 0.25f);
        for (int block = 0; block < 3; ++block)
        {
            const BlockResult tail = runBlock (plain, 0.0f, true);
            EXPECT_TRUE (tail.rendered) << block;
            EXPECT_FALSE (tail.silentAfter) << block;
        }
        const BlockResult past = runBlock (plain, 0.0f, true);
        EXPECT_FALSE (past.rendered);
        EXPECT_TRUE (past.silentAfter);
    }

    // Steps filled in by a family class are found and run.
    EXPECT_EQ (MorFX::filledSteps<Halving>(), 0);
    FromStepFamily family;
    family.setSampleRate (48000.0f);
    family.runOnlySteps (MorFX::filledSteps<FromStepFamily>());
    EXPECT_TRUE (runBlock (family, 0.5f, false).rendered);
    EXPECT_EQ (family.changesSeen, 1);
    family.rearm = 0; // the family's re-arm length ends the tail after one silent block
    runBlock (family, 0.5f, false);
    EXPECT_TRUE (runBlock (family, 0.0f, true).rendered);
    EXPECT_FALSE (runBlock (family, 0.0f, true).rendered);
    family.untouched = true;
    const BlockResult untouched = runBlock (family, 0.5f, false);
    EXPECT_FALSE (untouched.rendered);
    EXPECT_EQ (untouched.first, 0.5f);
    family.untouched = false;
    // Whether the buffers exist is asked until the answer is yes, then again only after a new rate.
    family.prepared = false;
    EXPECT_TRUE (runBlock (family, 0.5f, false).rendered);
    family.setSampleRate (44100.0f);
    EXPECT_FALSE (runBlock (family, 0.5f, false).rendered);
    family.prepared = true;
    EXPECT_TRUE (runBlock (family, 0.5f, false).rendered);
    EXPECT_EQ (family.changesSeen, 7); // every block but the unprepared one
}

TEST (EffectFactory, MadeEffectsRenderAsWithEveryBlockStep)
{
    // The factory's effects leave out the steps they leave to the base: their output is the same, bit for bit,
    // as when every step runs, through sound, a silent tail and its end. The sections and one effect of each
    // family that fills in a step of its own.
    const auto renderAll = [] (MorFX& fx)
    {
        fx.setSampleRate (48000.0f);
        fx.setTailEndsWhenInaudible (true);
        seedRandom (11);
        std::uint32_t state = 1;
        std::vector<float> out;
        for (int block = 0; block < 120; ++block)
        {
            const bool silent = block >= 12;
            float frames[128];
            for (float& v : frames)
            {
                state = state * 1664525u + 1013904223u;
                v = silent ? 0.0f : static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
            }
            bool flag = silent;
            out.push_back (fx.process (frames, 64, 0.0, &flag) ? 1.0f : 0.0f);
            out.push_back (flag ? 1.0f : 0.0f);
            out.insert (out.end(), std::begin (frames), std::end (frames));
        }
        return out;
    };
    for (const int id : { EffectId::nuDelay, EffectId::springReverb, EffectId::quadChorus, EffectId::parametricEq,
                          EffectId::timbre, EffectId::rotarySpeaker, EffectId::compressor, EffectId::tubeDrive, 10, 103 })
    {
        SCOPED_TRACE (id);
        std::unique_ptr<MorFX> made (createMorFX (static_cast<unsigned int> (id), nullptr, 0));
        std::unique_ptr<MorFX> full (createMorFX (static_cast<unsigned int> (id), nullptr, 0));
        ASSERT_NE (made, nullptr);
        full->runOnlySteps (MorFX::everyBlockStep);
        const std::vector<float> a = renderAll (*made), b = renderAll (*full);
        ASSERT_EQ (a.size(), b.size());
        EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0);
    }
}

TEST (EffectFactory, SectionsAtRestRenderAsWhenEveryBlockStartsAnew)
{
    // A section that finds nothing moved since its last block skips its block set-up. Its twin is told a
    // setting every block (the value it already has), so that it runs the whole set-up every time: both render
    // the same, bit for bit, through a held sine, a real change of setting, and a silent tail.
    struct Case
    {
        int id;
        int sameValueIndex; // a setting whose value given again changes nothing
        int changedIndex;
    };
    for (const Case c : { Case { EffectId::parametricEq, 0, 2 }, Case { EffectId::timbre, 7, 2 },
                          Case { EffectId::nuDelay, 0, 2 }, Case { EffectId::quadChorus, 6, 3 } })
    {
        SCOPED_TRACE (c.id);
        std::unique_ptr<MorFX> resting (createMorFX (static_cast<unsigned int> (c.id), nullptr, 0));
        std::unique_ptr<MorFX> anew (createMorFX (static_cast<unsigned int> (c.id), nullptr, 0));
        ASSERT_NE (resting, nullptr);
        for (MorFX* fx : { resting.get(), anew.get() })
            fx->setSampleRate (48000.0f);
        double phase = 0.0;
        for (int block = 0; block < 400; ++block)
        {
            if (block == 150)
                for (MorFX* fx : { resting.get(), anew.get() })
                    fx->setParameter (c.changedIndex, 0.8f);
            anew->setParameter (c.sameValueIndex, anew->getParameter (c.sameValueIndex));
            const bool silent = block >= 300;
            float a[64], b[64];
            for (int i = 0; i < 32; ++i)
            {
                a[2 * i] = a[2 * i + 1] = silent ? 0.0f : 0.3f * static_cast<float> (std::sin (phase));
                phase += 2.0 * M_PI * 440.0 / 48000.0;
            }
            std::copy (std::begin (a), std::end (a), b);
            bool flagA = silent, flagB = silent;
            ASSERT_EQ (resting->process (a, 32, 0.0, &flagA), anew->process (b, 32, 0.0, &flagB)) << block;
            ASSERT_EQ (flagA, flagB) << block;
            ASSERT_EQ (std::memcmp (a, b, sizeof a), 0) << block;
        }
    }
}
