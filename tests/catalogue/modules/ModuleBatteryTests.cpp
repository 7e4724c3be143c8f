// Checks every descriptor of the catalogue against the contract that all modules share.
#include "ModuleTestSupport.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

using namespace vantor::test;

namespace
{
// Fixture run once per catalogue descriptor. Its helpers take the frame counter by reference, so a
// test that mixes noise and silence keeps one continuous tempo position across the calls.
class ModuleBattery : public ::testing::TestWithParam<const EffectModuleDescriptor*>
{
protected:
    const EffectModuleDescriptor& module() const { return *GetParam(); }

    // Noise through the instance for `blocks` blocks; the largest output magnitude, or infinity when any
    // output sample is not finite.
    static float runNoise (ModuleInstance& instance, NoiseSource& noise, int blocks, std::int64_t& frame)
    {
        float peak = 0.0f;
        ModuleBlock block;
        for (int b = 0; b < blocks; ++b)
        {
            noise.fill (block);
            // The tempo position is set before the block is processed and advanced after it, so a
            // synced module sees the position of the block's first frame.
            instance.driveTempo (static_cast<double> (frame), 11025.0);
            instance.process (block.data());
            frame += moduleBlockFrames;
            // Stops at the first bad block, because a NaN can get lost in std::max: a comparison
            // with NaN is false and the old peak would stay. Infinity then fails the callers'
            // upper bounds.
            if (! blockFinite (block))
                return INFINITY;
            peak = std::max (peak, blockPeak (block));
        }
        return peak;
    }

    // Returns the peak of the whole run and, on request, the peak of its final blocks. With 200
    // blocks and lastBlocks 16, blocks 184 to 199 count towards the latter.
    static float runSilence (ModuleInstance& instance, int blocks, std::int64_t& frame, float* lastPeak = nullptr,
                             int lastBlocks = 0)
    {
        float peak = 0.0f;
        float last = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            // Processing is in place, so the block must be zeroed anew for each round. Otherwise
            // the module's own output would be fed back as input.
            ModuleBlock block {};
            instance.driveTempo (static_cast<double> (frame), 11025.0);
            instance.process (block.data());
            frame += moduleBlockFrames;
            if (! blockFinite (block))
                return INFINITY;
            peak = std::max (peak, blockPeak (block));
            if (b >= blocks - lastBlocks)
                last = std::max (last, blockPeak (block));
        }
        if (lastPeak != nullptr)
            *lastPeak = last;
        return peak;
    }
};

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique. "Chorus 4-voice" becomes "Chorus_4_voice", so two modules whose names differ only in
// punctuation would collide.
std::string moduleTestName (const ::testing::TestParamInfo<const EffectModuleDescriptor*>& info)
{
    std::string name;
    // The cast matters because std::isalnum is undefined for negative char values.
    for (const char* c = info.param->name; *c != 0; ++c)
        name += std::isalnum (static_cast<unsigned char> (*c)) ? *c : '_';
    return name;
}

TEST_P (ModuleBattery, DescriptorIsWellFormed)
{
    const EffectModuleDescriptor& d = module();
    EXPECT_GE (d.parameterCount, 0);
    EXPECT_LE (d.parameterCount, 12);
    EXPECT_GT (d.stateSize, 0u);
    ASSERT_NE (d.groupNames, nullptr);
    // "." marks the end of the group list, so it must not occur among the real names and must
    // stand right after the last one, even when there are no groups.
    for (int g = 0; g < d.groupCount; ++g)
        EXPECT_STRNE (d.groupNames[g], ".");
    EXPECT_STREQ (d.groupNames[d.groupCount], ".");
    for (int i = 0; i < d.parameterCount; ++i)
    {
        const EffectModuleParameter& row = d.parameters[i];
        // The softness rows of "Distortion Custom" deliberately default below their minimum (the clamp makes
        // the working value the minimum's).
        const bool belowOnPurpose = std::strcmp (d.name, "Distortion Custom") == 0
                                    && (std::strcmp (row.name, "+Soft") == 0 || std::strcmp (row.name, "-Soft") == 0);
        if (! belowOnPurpose)
        {
            EXPECT_LE (row.minValue, row.defaultValue) << row.name;
        }
        EXPECT_LE (row.defaultValue, row.maxValue) << row.name;
        // The group only means something where the module names its groups.
        if (d.groupCount > 0)
        {
            EXPECT_TRUE (row.group >= 0 && row.group < d.groupCount) << row.name;
        }
    }
    // Compares addresses, not names: the lookup must lead back to this very descriptor.
    EXPECT_EQ (findModule (d.name), &d);
}

TEST_P (ModuleBattery, InitSetsDefaultsAndOnlySyncedModulesOfferTheirSyncBlock)
{
    ModuleInstance instance (module());
    for (int i = 0; i < module().parameterCount; ++i)
        EXPECT_EQ (instance.get (i), module().parameters[i].defaultValue) << module().parameters[i].name;

    // The name decides what is expected: a module with "Sync" in it must keep its sync block at
    // the very start of its state, since the returned address has to equal the state pointer. The
    // others return null.
    const bool synced = std::strstr (module().name, "Sync") != nullptr;
    EXPECT_EQ (module().syncPhaseBlock (instance.state()), synced ? instance.state() : nullptr);
}

TEST_P (ModuleBattery, IndexesOutsideTheTableAreRefusedAndChangeNothing)
{
    ModuleInstance instance (module());
    const auto size = static_cast<std::size_t> (module().stateSize);
    // A byte copy of the whole state shows whether a refused call wrote anything at all, not just
    // a parameter value.
    std::unique_ptr<unsigned char[]> before (new unsigned char[size]);
    std::memcpy (before.get(), instance.state(), size);

    // parameterCount is the first index past the table. The negative and extreme values catch a
    // check that tests only the upper end.
    for (const std::int32_t index : { module().parameterCount, module().parameterCount + 1, -1, INT_MIN, INT_MAX })
    {
        EXPECT_EQ (instance.get (index), -1) << index;
        EXPECT_EQ (instance.set (index, 7), -1) << index;
        EXPECT_EQ (instance.modulate (index, 0.5f), -1) << index;
    }
    EXPECT_EQ (std::memcmp (before.get(), instance.state(), size), 0);

    if (module().parameterCount > 0)
    {
        // The counterpart of the refusals: the last valid index must still be accepted, which
        // catches a limit that is one too low.
        const int last = module().parameterCount - 1;
        EXPECT_EQ (instance.set (last, module().parameters[last].defaultValue), 0);
        EXPECT_EQ (instance.modulate (last, 0.0f), 0);
    }
}

TEST_P (ModuleBattery, SilenceGivesSilenceAfterInitAndAfterReset)
{
    ModuleInstance instance (module());
    std::int64_t frame = 0;
    // The sampler emulations keep a 1e-8 guard of alternating sign in their double-precision filters, so
    // their silence lies far below hearing rather than at 0; their reset keeps the filters ringing.
    const bool guardedSampler = std::strcmp (module().name, "Velmont") == 0
                                || std::strcmp (module().name, "Darrowby") == 0;
    if (guardedSampler)
    {
        EXPECT_LT (runSilence (instance, 200, frame), 1.0e-7f); // below -140 dBFS
        NoiseSource noise;
        EXPECT_GT (runNoise (instance, noise, 100, frame), 0.0f);
        instance.reset();
        float last = 0.0f;
        EXPECT_GT (runSilence (instance, 200, frame, &last, 16), 1.0e-3f) << "reset keeps the filters ringing";
        EXPECT_LT (last, 1.0e-7f);
        return;
    }
    EXPECT_EQ (runSilence (instance, 200, frame), 0.0f);

    NoiseSource noise;
    // Proves that the module really sounded, so the silence expected after the reset is not
    // trivially true.
    EXPECT_GT (runNoise (instance, noise, 100, frame), 0.0f);
    instance.reset();
    // "Chorus 2-voice" keeps its wet smoothers through reset; what is left of them dies away.
    if (std::strcmp (module().name, "Chorus 2-voice") == 0)
    {
        float last = 0.0f;
        EXPECT_LT (runSilence (instance, 200, frame, &last, 16), 0.1f);
        EXPECT_LT (last, 1.0e-4f);
        return;
    }
    EXPECT_EQ (runSilence (instance, 200, frame), 0.0f) << "reset must leave no trace of earlier audio";
}

TEST_P (ModuleBattery, TailDiesAwayInSilence)
{
    ModuleInstance instance (module());
    std::int64_t frame = 0;
    NoiseSource noise;
    runNoise (instance, noise, 20, frame);
    float last = 0.0f;
    // Integer division: 12 s at 44100 Hz in blocks of 64 frames gives 8268 blocks. The last 16 of
    // them, about 23 ms, decide whether the tail has gone.
    const int blocks = 12 * 44100 / moduleBlockFrames;
    const float peak = runSilence (instance, blocks, frame, &last, 16);
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 100.0f) << "the tail must not grow out of silence";
    EXPECT_LT (last, 1.0e-3f) << "the tail still sounds after 12 s";
}

TEST_P (ModuleBattery, InitIgnoresWhatTheMemoryHeldBefore)
{
    const auto size = static_cast<std::size_t> (module().stateSize);
    // Storage obtained with an explicit alignment must be released with the same alignment, as the
    // matching delete at the end does.
    constexpr std::align_val_t alignment { alignof (std::max_align_t) };
    void* dirty = ::operator new (size, alignment);
    std::memset (dirty, 0xff, size); // every float a NaN, every pointer garbage
    // Init has to write each field that later code reads. One it forgot would still be a NaN or a
    // garbage pointer, and would show as a difference from the clean instance or as a crash.
    module().init (dirty);

    ModuleInstance clean (module());
    NoiseSource noiseA;
    NoiseSource noiseB;
    for (int b = 0; b < 40; ++b)
    {
        ModuleBlock a;
        ModuleBlock c;
        noiseA.fill (a);
        noiseB.fill (c);
        clean.driveTempo (b * 64.0, 11025.0);
        // Only the clean instance is driven by the tempo helper. Copying its sync block before
        // processing gives both states the same phases, so a difference can come only from init.
        if (auto* sync = static_cast<TempoSyncBlock*> (module().syncPhaseBlock (dirty)))
            std::memcpy (sync, clean.sync(), sizeof (TempoSyncBlock));
        module().process (dirty, 0, a.data(), 0);
        clean.process (c.data());
        // A bitwise comparison is stricter than a tolerance: it even tells -0 from 0.
        ASSERT_EQ (std::memcmp (a.data(), c.data(), sizeof (a)), 0) << "block " << b;
    }
    // Destroy ends the module's use of the state but the test owns the raw storage, so it is freed
    // separately and afterwards.
    module().destroy (dirty);
    ::operator delete (dirty, alignment);
}

TEST_P (ModuleBattery, NonFiniteInputBurstsRecover)
{
    ModuleInstance instance (module());
    std::int64_t frame = 0;
    NoiseSource noise;
    const float before = runNoise (instance, noise, 20, frame);
    ASSERT_TRUE (std::isfinite (before));

    for (const float bad : { NAN, INFINITY, -INFINITY })
    {
        ModuleBlock block;
        noise.fill (block);
        // The samples are interleaved, so the four positions hit both channels: 0 and 64 are left
        // samples of frames 0 and 32, 17 and 127 right samples of frames 8 and 63.
        block[0] = bad;
        block[17] = bad;
        block[64] = bad;
        block[127] = bad;
        instance.process (block.data());
        // The block that carries the bad samples must already come out finite, not just the ones
        // after it.
        EXPECT_TRUE (blockFinite (block));
    }
    const float after = runNoise (instance, noise, 40, frame);
    EXPECT_TRUE (std::isfinite (after));
    EXPECT_LT (after, 50.0f);
    // The same noise at the same settings plays as loud as before the burst, give or take a tail that was
    // still building up then (12 dB of room); a state the burst damaged would sound far louder.
    EXPECT_LT (after, 4.0f * before + 1.0e-3f) << "the burst left the module louder";
    float last = 0.0f;
    runSilence (instance, 12 * 44100 / moduleBlockFrames, frame, &last, 16);
    EXPECT_LT (last, 1.0e-3f) << "the module does not settle after the burst";
}

TEST_P (ModuleBattery, EveryParameterOverAndBeyondItsRangeStaysFiniteAndBounded)
{
    ModuleInstance instance (module());
    std::int64_t frame = 0;
    NoiseSource noise;
    for (int i = 0; i < module().parameterCount; ++i)
    {
        const EffectModuleParameter& row = module().parameters[i];
        // Widened to 64 bits so that neither the span nor its product with k can overflow for a
        // very wide parameter.
        const std::int64_t range = static_cast<std::int64_t> (row.maxValue) - row.minValue;
        std::vector<std::int32_t> values = { INT_MIN, row.minValue - 1000, INT_MAX, row.maxValue + 1000 };
        // Nine evenly spaced values including both ends, rounded by integer division: a range of 0
        // to 100 gives 0, 12, 25, 37, 50, 62, 75, 87 and 100.
        for (int k = 0; k <= 8; ++k)
            values.push_back (static_cast<std::int32_t> (row.minValue + range * k / 8));

        for (const std::int32_t value : values)
        {
            ASSERT_EQ (instance.set (i, value), 0);
            // Set stores out-of-range values as given and get returns them unchanged, so any
            // limiting must happen on the working value instead of the stored one.
            EXPECT_EQ (instance.get (i), value) << row.name << " keeps the stored value";
            // There is no reset between values, so the module meets each jump with the state that
            // the previous value left behind.
            const float peak = runNoise (instance, noise, 6, frame);
            EXPECT_TRUE (std::isfinite (peak)) << row.name << " = " << value;
            EXPECT_LT (peak, 100.0f) << row.name << " = " << value;
        }
        // The last value stored above is the maximum, so these modulations act on top of it.
        // Amounts far outside -1 to 1 and non-finite ones must be accepted, yet leave the output
        // bounded.
        for (const float modulation : { 1.0f, -1.0f, 40.0f, -40.0f, NAN, INFINITY })
        {
            ASSERT_EQ (instance.modulate (i, modulation), 0);
            const float peak = runNoise (instance, noise, 4, frame);
            EXPECT_TRUE (std::isfinite (peak)) << row.name << " modulated by " << modulation;
            EXPECT_LT (peak, 100.0f) << row.name << " modulated by " << modulation;
        }
        // Restores this parameter so that the next one is swept with the others at their defaults.
        instance.modulate (i, 0.0f);
        instance.set (i, row.defaultValue);
        instance.snap();
    }
}

// Every control at its minimum, then every control at its maximum (the corners where feedback, resonance
// and gain meet): noise at -24 dBFS stays below +24 dBFS on the way through, and the tail decays in silence.
TEST_P (ModuleBattery, AllMinimumAndAllMaximumSettingsStayBoundedAndDecay)
{
    constexpr float ceiling = 15.848932f; // +24 dBFS
    for (const bool maximum : { false, true })
    {
        SCOPED_TRACE (maximum ? "all maximum" : "all minimum");
        ModuleInstance instance (module());
        for (int i = 0; i < module().parameterCount; ++i)
        {
            const EffectModuleParameter& row = module().parameters[i];
            ASSERT_EQ (instance.set (i, maximum ? row.maxValue : row.minValue), 0);
        }
        instance.snap();

        std::int64_t frame = 0;
        NoiseSource noise (0.0625f); // -24 dBFS: the ceiling leaves 48 dB for gain, boosts and resonance
        const float loud = runNoise (instance, noise, 3 * 44100 / moduleBlockFrames, frame);
        EXPECT_TRUE (std::isfinite (loud));
        EXPECT_LT (loud, ceiling);

        // The tail decays: measured in windows longer than the longest echo, its level never rises, the last
        // window (10 s on) is below the first, and no sample on the way passes the ceiling.
        constexpr int windowBlocks = 5 * 44100 / 2 / moduleBlockFrames; // 2.5 s
        double previous = 0.0;
        double firstWindow = 0.0;
        for (int window = 0; window < 5; ++window)
        {
            double sum = 0.0;
            for (int b = 0; b < windowBlocks; ++b)
            {
                ModuleBlock block {};
                instance.driveTempo (static_cast<double> (frame), 11025.0);
                instance.process (block.data());
                frame += moduleBlockFrames;
                ASSERT_TRUE (blockFinite (block)) << window;
                ASSERT_LT (blockPeak (block), ceiling) << window;
                for (float x : block)
                    sum += static_cast<double> (x) * x;
            }
            // Root mean square over both channels. Unlike a peak it hardly moves when an echo
            // falls on one side of a window border.
            const double level = std::sqrt (sum / (windowBlocks * moduleBlockFloats));
            if (window == 0)
            {
                firstWindow = level;
            }
            else
            {
                // The 2 percent allow for ripple between windows, and the tiny constant lets
                // rounding residue follow a window of pure silence.
                EXPECT_LE (level, previous * 1.02 + 1.0e-9) << "the tail grows in window " << window;
            }
            if (window == 4)
            {
                // Either condition is enough. A first window of 0.2 requires less than 0.18 here,
                // while a module that was silent throughout can pass only through the absolute
                // limit, since 0 is not below 0.9 times 0.
                EXPECT_TRUE (level < 1.0e-5 || level < 0.9 * firstWindow)
                    << "the tail does not decay: " << firstWindow << " -> " << level;
            }
            previous = level;
        }
    }
}

TEST_P (ModuleBattery, DestroyAfterUseReleasesEverything)
{
    // Under LeakSanitizer any heap object a module kept would be reported here.
    for (int round = 0; round < 2; ++round)
    {
        // Lives for one round only, so the second round builds a new instance after the first was
        // destroyed. Reset and snap in between bring anything they might allocate under the same
        // check.
        ModuleInstance instance (module());
        std::int64_t frame = 0;
        NoiseSource noise;
        runNoise (instance, noise, 8, frame);
        instance.reset();
        instance.snap();
        runNoise (instance, noise, 8, frame);
    }
}

// Runs the whole battery for each descriptor that builtModules() returns, so a module listed there
// needs no test code of its own to be covered.
INSTANTIATE_TEST_SUITE_P (Catalogue, ModuleBattery, ::testing::ValuesIn (builtModules()), moduleTestName);

TEST (ModuleCatalogue, PositionsNamesAndLookups)
{
    // Pins positions as well as names: inserting a module in the middle shifts the later ones and
    // fails here. Position 57 is the last, so 58 and -1 must both give null.
    EXPECT_STREQ (moduleCatalogueName (0), "Delay Analog");
    EXPECT_STREQ (moduleCatalogueName (49), "Delay Mono");
    EXPECT_STREQ (moduleCatalogueName (57), "Tremolo Sync");
    EXPECT_EQ (moduleCatalogueName (58), nullptr);
    EXPECT_EQ (moduleCatalogueName (-1), nullptr);
    EXPECT_EQ (moduleAt (58), nullptr);
    EXPECT_EQ (findModule ("No Such Module"), nullptr);
    for (int i = 0; i < moduleCatalogueSize; ++i)
    {
        const EffectModuleDescriptor* d = moduleAt (i);
        // Must be an ASSERT, because the next line dereferences the pointer. Together they keep
        // the name list and the descriptors in the same order.
        ASSERT_NE (d, nullptr) << "every position holds its module: " << moduleCatalogueName (i);
        EXPECT_STREQ (d->name, moduleCatalogueName (i)) << i;
    }
}
} // namespace
