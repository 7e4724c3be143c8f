// Values no host should hand a plug-in, through each way a host hands the built plug-in a value, while a chord
// plays: every row takes the value the instrument names for it, nothing blasts, and the instrument plays again
// once the host puts its good state back. (The hosting library holds a value it sets inside 0..1, as hosts do: a
// NaN, a -0 and a subnormal pass it; a state chunk carries every value as it is.)

#include "tests/host/HostedPluginFixture.h"
#include "tests/host/SoundingInstance.h"
#include "tools/vantor-host/Vst3HostedPlugin.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

namespace vantor::test
{
namespace
{
// A bad value, and the value every row takes for it: its default for a NaN, else the end nearest to it, and +0
// for a -0 or a subnormal.
struct BadHostValue
{
    const char* name;
    float value;
    enum Becomes
    {
        rowDefault,
        zero,
        one
    } becomes;
};

const BadHostValue badHostValues[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN(), BadHostValue::rowDefault },
    { "+infinity", std::numeric_limits<float>::infinity(), BadHostValue::one },
    { "-infinity", -std::numeric_limits<float>::infinity(), BadHostValue::zero },
    { "-0", -0.0f, BadHostValue::zero },
    { "a subnormal", 1.0e-40f, BadHostValue::zero },
    { "above 1", 1.5f, BadHostValue::one },
    { "below 0", -0.25f, BadHostValue::zero },
};

float valueTaken (int row, const BadHostValue& bad)
{
    switch (bad.becomes)
    {
        case BadHostValue::rowDefault: return expectedParameters[(size_t) row].defaultValue;
        case BadHostValue::one: return 1.0f;
        case BadHostValue::zero: break;
    }
    return 0.0f;
}

// The patch body's values in the instrument's state chunk: magic and program number, the body's name field,
// version and count, then one float per row.
constexpr size_t chunkValuesOffset = 8 + 72;

juce::MemoryBlock chunkHolding (const juce::MemoryBlock& good, float value)
{
    auto chunk = good;
    for (int row = 0; row < instrumentParameterCount; ++row)
        chunk.copyFrom (&value, (int) (chunkValuesOffset + 4 * (size_t) row), sizeof (float));
    return chunk;
}

struct EntryPath
{
    const char* name;
    // Hands the plug-in the value for every row.
    std::function<void (SoundingInstance&, float value, const juce::MemoryBlock& goodChunk)> enter;
    // Between two blocks of the chord (automation), else before it.
    bool whilePlaying = false;
};

void setEveryRow (SoundingInstance& p, float value, const juce::MemoryBlock&)
{
    for (int row = 0; row < instrumentParameterCount; ++row)
        p->setParameterValue (row, value);
}

const EntryPath entryPaths[] = {
    { "a set from the host before the blocks", setEveryRow },
    { "automation while the chord plays", setEveryRow, true },
    { "a state chunk",
      [] (SoundingInstance& p, float value, const juce::MemoryBlock& good)
      {
          const auto chunk = chunkHolding (good, value);
          p->setStateChunk (chunk.getData(), chunk.getSize());
      } },
};

using BadValueHostTest = ::testing::TestWithParam<BuiltFormat>;

TEST_P (BadValueHostTest, EveryWayInCleansTheValueAndNothingBlasts)
{
    SoundingInstance p (GetParam(), 48000.0, 256);
    ASSERT_TRUE (p.isReady());
    const auto good = p->stateChunk();
    const std::vector<TimedEvent> chord { { 0, noteOn (48) },
                                          { 0, noteOn (64) },
                                          { 0, noteOn (71) },
                                          { p.samples (0.8), noteOff (48) },
                                          { p.samples (0.8), noteOff (64) },
                                          { p.samples (0.8), noteOff (71) } };
    // Nothing a host must not receive, and no blast: every row at its top (what an infinity or a value above 1
    // becomes) plays the chord at about +16 dBFS.
    const auto expectAtRest = [&] (const StereoRender& out)
    {
        const auto census = censusOf (out);
        EXPECT_EQ (census.nonFinite, 0);
        EXPECT_EQ (census.subnormal, 0);
        EXPECT_LT (census.peak, 8.0f) << "+18 dBFS";
    };

    for (const auto& bad : badHostValues)
        for (const auto& path : entryPaths)
        {
            SCOPED_TRACE (bad.name);
            SCOPED_TRACE (path.name);
            if (path.whilePlaying)
            {
                bool entered = false;
                expectAtRest (renderBlocks (*p, p.samples (1.0), fixedBlocks (256), chord,
                                            [&] (int start, int)
                                            {
                                                if (! entered && start >= p.samples (0.3))
                                                    path.enter (p, bad.value, good);
                                                entered = entered || start >= p.samples (0.3);
                                            }));
            }
            else
            {
                path.enter (p, bad.value, good);
                expectAtRest (p.render (1.0, chord));
            }
            // The rows as the instance holds them: its state chunk (a VST3 host's own copy of a value it set is
            // the controller's, which keeps what the host handed it).
            const auto state = p->stateChunk();
            ASSERT_GE (state.getSize(), chunkValuesOffset + 4 * (size_t) instrumentParameterCount);
            for (int row = 0; row < instrumentParameterCount; ++row)
            {
                float held;
                std::memcpy (&held, static_cast<const char*> (state.getData()) + chunkValuesOffset + 4 * (size_t) row,
                             sizeof (float));
                EXPECT_EQ (held, valueAfterPatchLoad (row, valueTaken (row, bad)))
                    << expectedParameters[(size_t) row].name;
                EXPECT_FALSE (std::signbit (held)) << expectedParameters[(size_t) row].name;
            }

            // And from the good state again a note sounds, once the instance has taken it (a model change is made
            // ready on its own threads).
            p->setStateChunk (good.getData(), good.getSize());
            EXPECT_TRUE (p.waitUntilSounding()) << "the instrument plays again";
        }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BadValueHostTest);

// A VST3 host keeps no copy of a value it handed the plug-in: it reads the value back from the plug-in's
// controller to show and store it. The controller holds what the instrument holds for a bad value, and a program
// chosen by a NaN leaves the program where it was.
TEST (BadValueVst3Controller, TheHostReadsBackWhatTheInstrumentHolds)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (plugin.get());
    ASSERT_NE (vst3, nullptr);

    for (const auto& bad : badHostValues)
    {
        SCOPED_TRACE (bad.name);
        for (int row = 0; row < instrumentParameterCount; ++row)
        {
            const auto held = vst3->controllerValueAfterSet (row, (double) bad.value);
            ASSERT_TRUE (held.has_value()) << expectedParameters[(size_t) row].name;
            EXPECT_EQ ((float) *held, valueTaken (row, bad)) << expectedParameters[(size_t) row].name;
            EXPECT_FALSE (std::signbit (*held)) << expectedParameters[(size_t) row].name;
        }
    }

    // A value inside the range comes back as the host sent it, to the last bit of its precision.
    EXPECT_EQ (vst3->controllerValueAfterSet (0, 0.1234567890123), 0.1234567890123);

    const auto programs = plugin->numPrograms();
    ASSERT_GT (programs, 3);
    const auto chosen = vst3->controllerValueAfterSet (-1, 2.0 / (programs - 1));
    ASSERT_TRUE (chosen.has_value());
    EXPECT_EQ (vst3->controllerValueAfterSet (-1, std::numeric_limits<double>::quiet_NaN()), chosen);
    EXPECT_EQ (vst3->controllerValueAfterSet (-1, -0.0), 0.0);
    EXPECT_FALSE (std::signbit (*vst3->controllerValueAfterSet (-1, -0.0)));
}
} // namespace
} // namespace vantor::test
