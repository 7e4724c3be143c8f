// The host state chunk through each format: round trips and hostile chunks.

#include "tests/host/ExpectedParameters.h"
#include "tests/host/HostedPluginFixture.h"

#include <cmath>
#include <vector>

namespace vantor::test
{
namespace
{
using BuiltPluginStateTest = BuiltPluginTest;

// A value for every row, away from its default, that its step count can hold exactly.
std::vector<float> changedValues()
{
    std::vector<float> values;

    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        const auto& row = expectedParameters[(size_t) i];

        if (row.numSteps == continuous)
            values.push_back (row.defaultValue > 0.5f ? 0.125f + 0.005f * (float) i : 0.875f - 0.005f * (float) i);
        else if (row.numSteps == 2)
            values.push_back (row.defaultValue > 0.5f ? 0.0f : 1.0f);
        else
            values.push_back (1.0f / (float) (row.numSteps - 1)); // the second step
    }

    return values;
}

void expectSameBytes (const juce::MemoryBlock& actual, const juce::MemoryBlock& expected)
{
    EXPECT_EQ (actual.getSize(), expected.getSize());
    EXPECT_TRUE (actual == expected) << "state chunks differ";
}

TEST_P (BuiltPluginStateTest, ChunkRestoresIntoAFreshInstance)
{
    const auto saved = plugin->stateChunk();

    auto fresh = loadBuiltPlugin (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->setStateChunk (saved.getData(), saved.getSize());
    expectSameBytes (fresh->stateChunk(), saved);
}

// Formant and Del Time set between their steps through the host's parameter call: the value read back is
// the step the text names, and a save, a restore into a fresh instance and another save give the same bytes.
TEST_P (BuiltPluginStateTest, SteppedRowsSetBetweenStepsSaveRestoreAndSaveAlike)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();

    const struct
    {
        const char* name;
        float set, step;
    } rows[] = { { "Formant", 0.398f, 9.0f / 24.0f }, { "Del Time", 0.33f, 6.0f / 19.0f } };

    for (const auto& row : rows)
    {
        const int index = plugin->findParameter (row.name);
        ASSERT_GE (index, 0) << row.name;
        plugin->setParameterValue (index, row.set);
        // A VST3 host reads back its edit controller's copy of what it set; the processor holds the step.
        if (GetParam() == BuiltFormat::vst2)
        {
            EXPECT_FLOAT_EQ (plugin->parameterValue (index), row.step) << row.name;
        }
    }

    const auto saved = plugin->stateChunk();
    auto fresh = loadBuiltPlugin (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->setStateChunk (saved.getData(), saved.getSize());
    expectSameBytes (fresh->stateChunk(), saved);
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (fresh->parameterValue (fresh->findParameter (row.name)), row.step) << row.name;

    plugin->setStateChunk (saved.getData(), saved.getSize());
    expectSameBytes (plugin->stateChunk(), saved);
}

TEST_P (BuiltPluginStateTest, ChangedValuesSurviveAFreshInstance)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();

    const auto values = changedValues();

    for (int i = 0; i < instrumentParameterCount; ++i)
        plugin->setParameterValue (i, values[(size_t) i]);

    const auto saved = plugin->stateChunk();
    ASSERT_FALSE (saved.isEmpty());

    auto fresh = loadBuiltPlugin (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->setStateChunk (saved.getData(), saved.getSize());

    for (int i = 0; i < instrumentParameterCount; ++i)
        EXPECT_NEAR (fresh->parameterValue (i), values[(size_t) i], 1.0e-6f)
            << i << " " << expectedParameters[(size_t) i].name;

    expectSameBytes (fresh->stateChunk(), saved);
}

// Layout of the instrument's chunk: magic and program number, then the patch body (name field,
// version, count, then one float per parameter).
constexpr size_t programOffset = 4;
constexpr size_t bodyOffset = 8;
constexpr size_t valuesOffset = bodyOffset + 72;
constexpr size_t instrumentChunkSize = valuesOffset + 4 * instrumentParameterCount;

// Chunks made from a good one: cut short, grown, or overwritten.
struct MalformedChunk
{
    const char* name;
    juce::MemoryBlock (*make) (const juce::MemoryBlock& good);
    bool refused = true; // the body is refused and the instance keeps its values
};

juce::MemoryBlock bytes (size_t size, juce::uint8 fill)
{
    juce::MemoryBlock block (size);
    block.fillWith (fill);
    return block;
}

juce::MemoryBlock prefix (const juce::MemoryBlock& good, size_t size)
{
    return juce::MemoryBlock (good.getData(), std::min (size, good.getSize()));
}

juce::MemoryBlock noise (size_t size, juce::int64 seed)
{
    juce::Random random (seed);
    juce::MemoryBlock block (size);

    for (size_t i = 0; i < size; ++i)
        block[i] = (char) random.nextInt (256);

    return block;
}

juce::MemoryBlock withInt32At (const juce::MemoryBlock& good, size_t offset, juce::int32 value)
{
    auto block = good;

    if (offset + sizeof (value) <= block.getSize())
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (value);
        block.copyFrom (&littleEndian, (int) offset, sizeof (value));
    }

    return block;
}

const MalformedChunk malformedChunks[] = {
    { "empty", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
    { "one byte", [] (const juce::MemoryBlock& g) { return prefix (g, 1); } },
    { "magic only", [] (const juce::MemoryBlock& g) { return prefix (g, bodyOffset); } },
    { "body header only", [] (const juce::MemoryBlock& g) { return prefix (g, valuesOffset); } },
    { "body header and one value", [] (const juce::MemoryBlock& g) { return prefix (g, valuesOffset + 4); } },
    { "body one byte short", [] (const juce::MemoryBlock& g) { return prefix (g, instrumentChunkSize - 1); } },
    { "half", [] (const juce::MemoryBlock& g) { return prefix (g, g.getSize() / 2); } },
    { "zeros appended",
      [] (const juce::MemoryBlock& g)
      {
          auto block = g;
          block.append (bytes (4096, 0).getData(), 4096);
          return block;
      },
      false },
    { "noise appended",
      [] (const juce::MemoryBlock& g)
      {
          auto block = g;
          const auto tail = noise (1 << 20, 7);
          block.append (tail.getData(), tail.getSize());
          return block;
      },
      false },
    { "all ones",
      [] (const juce::MemoryBlock& g) { return bytes (juce::jmax (instrumentChunkSize, g.getSize()), 0xff); } },
    { "noise", [] (const juce::MemoryBlock& g) { return noise (juce::jmax (instrumentChunkSize, g.getSize()), 11); } },
    { "huge program number", [] (const juce::MemoryBlock& g) { return withInt32At (g, programOffset, 0x7fffffff); },
      false },
    { "negative program number", [] (const juce::MemoryBlock& g) { return withInt32At (g, programOffset, -5); }, false },
    { "parameter count too large",
      [] (const juce::MemoryBlock& g) { return withInt32At (g, valuesOffset - 4, 1 << 28); } },
    { "values of NaN",
      [] (const juce::MemoryBlock& g)
      {
          auto block = g;
          const float nan = std::nanf ("");

          for (size_t offset = valuesOffset; offset + sizeof (float) <= block.getSize(); offset += sizeof (float))
              block.copyFrom (&nan, (int) offset, sizeof (float));

          return block;
      },
      false },
};

TEST_P (BuiltPluginStateTest, MalformedChunksLeaveAWorkingInstance)
{
    if (hasInstrumentParameters())
        for (int i = 0; i < instrumentParameterCount; ++i)
            plugin->setParameterValue (i, changedValues()[(size_t) i]);

    const auto good = plugin->stateChunk();

    for (const auto& malformed : malformedChunks)
    {
        SCOPED_TRACE (malformed.name);
        auto target = loadBuiltPlugin (GetParam());
        ASSERT_NE (target, nullptr);

        const auto fresh = target->stateChunk();
        const auto chunk = malformed.make (good);
        const auto answer = target->setStateChunk (chunk.getData(), chunk.getSize());

        // VST3 tells the host whether the state was taken; a refused one changed nothing.
        if (GetParam() == BuiltFormat::vst3)
        {
            EXPECT_EQ (answer, std::optional<bool> (! malformed.refused));
        }
        if (malformed.refused)
        {
            expectSameBytes (target->stateChunk(), fresh);
        }

        for (int i = 0; i < target->numOwnParameters(); ++i)
        {
            const float value = target->parameterValue (i);
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << i << " holds " << value;
        }

        // The instance still takes a good chunk afterwards.
        target->setStateChunk (good.getData(), good.getSize());
        expectSameBytes (target->stateChunk(), good);
    }
}

// JUCE's VST3 client ends its chunks with a private section: the section, its size as int64, then
// the marker "JUCEPrivateData". A chunk whose size field claims more than the chunk holds must be
// refused, not followed outside the chunk.
TEST_P (BuiltPluginStateTest, WrapperTrailerClaimingMoreThanTheChunkIsHarmless)
{
    const auto good = plugin->stateChunk();

    for (const juce::int64 claimed :
         { ((juce::int64) 1 << 40) + 16, (juce::int64) 1 << 40, (juce::int64) -1, (juce::int64) 4096 })
    {
        SCOPED_TRACE (claimed);
        auto chunk = good;
        const auto size = juce::ByteOrder::swapIfBigEndian (claimed);
        chunk.append (&size, sizeof (size));
        chunk.append ("JUCEPrivateData", 15);

        auto target = loadBuiltPlugin (GetParam());
        ASSERT_NE (target, nullptr);
        target->setStateChunk (chunk.getData(), chunk.getSize());

        target->setStateChunk (good.getData(), good.getSize());
        expectSameBytes (target->stateChunk(), good);
    }
}

// JUCE's VST3 client reads its private section as a tree, recursing once per nested child. A
// section nested far deeper than the one the client writes must not reach that reader.
TEST_P (BuiltPluginStateTest, DeeplyNestedWrapperSectionIsHarmless)
{
    const auto good = plugin->stateChunk();

    // One tree level: type "a", no properties, one child (compressed ints: a length byte, then bytes).
    const char level[] = { 'a', 0, 0, 1, 1 };
    juce::MemoryOutputStream stream;
    for (int i = 0; i < 200000; ++i)
        stream.write (level, sizeof (level));
    stream.write ("a\0\0\0", 4);
    const auto section = stream.getMemoryBlock();

    auto chunk = good;
    chunk.append (section.getData(), section.getSize());
    const auto size = juce::ByteOrder::swapIfBigEndian ((juce::int64) section.getSize());
    chunk.append (&size, sizeof (size));
    chunk.append ("JUCEPrivateData", 15);

    auto target = loadBuiltPlugin (GetParam());
    ASSERT_NE (target, nullptr);
    target->setStateChunk (chunk.getData(), chunk.getSize());
    target->setStateChunk (good.getData(), good.getSize());
    expectSameBytes (target->stateChunk(), good);
}

// A restore replaces every value; a host recording automation must not see one message per value.
TEST_P (BuiltPluginStateTest, RestoresSendNoAutomation)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();

    const auto values = changedValues();
    for (int i = 0; i < instrumentParameterCount; ++i)
        plugin->setParameterValue (i, values[(size_t) i]);
    const auto saved = plugin->stateChunk();

    auto target = loadBuiltPlugin (GetParam());
    ASSERT_NE (target, nullptr);
    const auto before = target->automationMessageCount();

    for (int round = 0; round < 2; ++round)
        EXPECT_NE (target->setStateChunk (saved.getData(), saved.getSize()), std::optional<bool> (false));

    for (int i = 0; i < instrumentParameterCount; ++i)
        EXPECT_NEAR (target->parameterValue (i), values[(size_t) i], 1.0e-6f) << i;

    // Only VST2 hosting can tell the plug-in's automation apart (see automationMessageCount).
    if (before.has_value())
    {
        EXPECT_EQ (target->automationMessageCount(), before);
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltPluginStateTest);
} // namespace
} // namespace vantor::test
