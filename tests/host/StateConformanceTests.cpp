// The host state chunk against every kind of damage a project file or a careless host can do to it, and its
// round trip within and across the two formats.

#include "tests/host/HostedPluginFixture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace vantor::test
{
namespace
{
// Layout of the instrument's chunk: magic and program number, then the patch body (a 64-byte name field,
// version, count, then one float per parameter).
constexpr size_t programOffset = 4;
constexpr size_t versionOffset = 8 + 64;
constexpr size_t countOffset = versionOffset + 4;
constexpr size_t valuesOffset = countOffset + 4;
constexpr size_t instrumentChunkSize = valuesOffset + 4 * instrumentParameterCount;

// Values away from the defaults that every row's steps hold exactly.
void setChangedValues (host::HostedPlugin& p)
{
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        const auto& row = expectedParameters[(size_t) i];
        const float value = row.numSteps == continuous ? (row.defaultValue > 0.5f ? 0.25f : 0.75f)
                            : row.numSteps == 2        ? (row.defaultValue > 0.5f ? 0.0f : 1.0f)
                                                       : 1.0f / (float) (row.numSteps - 1);
        p.setParameterValue (i, value);
    }
}

juce::MemoryBlock instrumentPart (const juce::MemoryBlock& chunk)
{
    return juce::MemoryBlock (chunk.getData(), std::min (chunk.getSize(), instrumentChunkSize));
}

class StateRoundTrip : public ::testing::TestWithParam<std::pair<BuiltFormat, BuiltFormat>>
{
};

TEST_P (StateRoundTrip, SaveRestoreIntoAFreshInstanceAndSaveAgainIsByteExact)
{
    const auto [from, to] = GetParam();
    auto source = loadBuiltPlugin (from);
    ASSERT_NE (source, nullptr);
    ASSERT_GE (source->numOwnParameters(), instrumentParameterCount);
    setChangedValues (*source);
    const auto saved = source->stateChunk();
    ASSERT_GE (saved.getSize(), instrumentChunkSize);

    auto target = loadBuiltPlugin (to);
    ASSERT_NE (target, nullptr);
    EXPECT_NE (target->setStateChunk (saved.getData(), saved.getSize()), std::optional<bool> (false));
    const auto again = target->stateChunk();

    if (from == to)
    {
        EXPECT_TRUE (again == saved) << "the whole chunk comes back";
    }
    // Across the formats the instrument's part of the chunk is the same; VST3's may carry more after it.
    EXPECT_TRUE (instrumentPart (again) == instrumentPart (saved));
    for (int i = 0; i < instrumentParameterCount; ++i)
        EXPECT_EQ (target->parameterValue (i), source->parameterValue (i)) << expectedParameters[(size_t) i].name;
}

INSTANTIATE_TEST_SUITE_P (Formats, StateRoundTrip,
                          ::testing::Values (std::pair { BuiltFormat::vst3, BuiltFormat::vst3 },
                                             std::pair { BuiltFormat::vst2, BuiltFormat::vst2 },
                                             std::pair { BuiltFormat::vst3, BuiltFormat::vst2 },
                                             std::pair { BuiltFormat::vst2, BuiltFormat::vst3 }),
                          [] (const auto& testCase)
                          {
                              const auto name = [] (BuiltFormat f) { return f == BuiltFormat::vst3 ? "VST3" : "VST2"; };
                              return std::string (name (testCase.param.first)) + "_to_" + name (testCase.param.second);
                          });

// What a damaged chunk must do: be refused and change nothing, or be taken with every value in range.
enum class Outcome
{
    refused,
    accepted
};

struct DamagedChunk
{
    std::string label;
    juce::MemoryBlock bytes;
    Outcome outcome;
};

using DamageMaker = std::function<std::vector<DamagedChunk> (const juce::MemoryBlock& good)>;

juce::MemoryBlock withInt32At (juce::MemoryBlock block, size_t offset, juce::int32 value)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (value);
    block.copyFrom (&littleEndian, (int) offset, sizeof (value));
    return block;
}

juce::MemoryBlock textBlock (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

// The region of the instrument's chunk a byte lies in decides what a change there does.
Outcome outcomeOfChangeAt (size_t offset)
{
    if (offset < programOffset)
        return Outcome::refused; // without the magic, the chunk is read as a body that does not add up
    if (offset < versionOffset)
        return Outcome::accepted; // a program number is kept as it is, the name field is free text
    if (offset < valuesOffset)
        return Outcome::refused; // version or count
    return Outcome::accepted;
}

struct DamageKind
{
    const char* name;
    DamageMaker make;
};

// The private section JUCE's VST3 client appends after the instrument's chunk begins with its tree's type, this
// text and its terminator; the tree's property count follows. A chunk without that section gives nothing.
std::optional<size_t> privateSectionCountAt (const juce::MemoryBlock& chunk)
{
    static constexpr char type[] = "JUCEPrivateData"; // with its terminator, unlike the text that ends the chunk
    const auto* bytes = static_cast<const char*> (chunk.getData());
    for (size_t i = instrumentChunkSize; i + sizeof (type) <= chunk.getSize(); ++i)
        if (std::memcmp (bytes + i, type, sizeof (type)) == 0)
            return i + sizeof (type);
    return std::nullopt;
}

// The chunk with the client's bypass flag on: the value of "Bypass" (a bool, marker 3) becomes true (marker 2).
juce::MemoryBlock withBypassOn (juce::MemoryBlock chunk)
{
    static constexpr char bypassOff[] = { 'B', 'y', 'p', 'a', 's', 's', 0, 1, 1, 3 };
    auto* bytes = static_cast<char*> (chunk.getData());
    for (size_t i = instrumentChunkSize; i + sizeof (bypassOff) <= chunk.getSize(); ++i)
        if (std::memcmp (bytes + i, bypassOff, sizeof (bypassOff)) == 0)
            bytes[i + sizeof (bypassOff) - 1] = 2;
    return chunk;
}

const DamageKind damageKinds[] = {
    { "Empty",
      [] (const juce::MemoryBlock&) {
          return std::vector<DamagedChunk> { { "empty", {}, Outcome::refused } };
      } },
    { "TruncatedAtEveryLength",
      [] (const juce::MemoryBlock& good)
      {
          std::vector<DamagedChunk> chunks;
          for (size_t n = 1; n < instrumentChunkSize; ++n)
              chunks.push_back ({ "first " + std::to_string (n) + " bytes", juce::MemoryBlock (good.getData(), n),
                                  Outcome::refused });
          return chunks;
      } },
    { "BitFlippedAtEveryPosition",
      [] (const juce::MemoryBlock& good)
      {
          std::vector<DamagedChunk> chunks;
          for (size_t byte = 0; byte < instrumentChunkSize; ++byte)
              for (int bit = 0; bit < 8; ++bit)
              {
                  auto block = instrumentPart (good);
                  block[byte] = (char) (block[byte] ^ (1 << bit));
                  chunks.push_back ({ "byte " + std::to_string (byte) + " bit " + std::to_string (bit), block,
                                      outcomeOfChangeAt (byte) });
              }
          return chunks;
      } },
    { "WrongMagic",
      [] (const juce::MemoryBlock& good)
      {
          auto block = instrumentPart (good);
          block.copyFrom ("KWTY", 0, 4);
          auto bigEndian = instrumentPart (good);
          bigEndian.copyFrom ("ZTWK", 0, 4);
          return std::vector<DamagedChunk> { { "one letter", block, Outcome::refused },
                                             { "reversed", bigEndian, Outcome::refused } };
      } },
    { "WrongVersion",
      [] (const juce::MemoryBlock& good)
      {
          const auto version = (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (good.getData())
                                                                               + versionOffset);
          std::vector<DamagedChunk> chunks;
          for (const juce::int32 wrong : { 0, version - 1, version + 1, 1000, -1, 0x7fffffff })
              chunks.push_back ({ "version " + std::to_string (wrong) + " for " + std::to_string (version),
                                  withInt32At (instrumentPart (good), versionOffset, wrong), Outcome::refused });
          return chunks;
      } },
    { "WrongCount",
      [] (const juce::MemoryBlock& good)
      {
          std::vector<DamagedChunk> chunks;
          for (const juce::int32 count : { 0, 1, instrumentParameterCount - 1, instrumentParameterCount + 1, -1, 1 << 28 })
              chunks.push_back ({ "count " + std::to_string (count),
                                  withInt32At (instrumentPart (good), countOffset, count), Outcome::refused });
          return chunks;
      } },
    { "ProgramIndexOutOfRange",
      [] (const juce::MemoryBlock& good)
      {
          std::vector<DamagedChunk> chunks;
          for (const juce::int32 program : { -1, 1000, 0x7fffffff, (juce::int32) 0x80000000 })
              chunks.push_back ({ "program " + std::to_string (program),
                                  withInt32At (instrumentPart (good), programOffset, program), Outcome::accepted });
          return chunks;
      } },
    { "PrivateSectionCounts",
      [] (const juce::MemoryBlock& good)
      {
          // One changed byte of the VST3 chunk's private section: the length of its property count. With 4,
          // the count reads 0x70794201 from the letters that follow; JUCE's reader went round that many times.
          std::vector<DamagedChunk> chunks;
          if (const auto count = privateSectionCountAt (good))
              for (const juce::uint8 length : { 0x04, 0x84, 0x05, 0x02 })
              {
                  auto block = good;
                  block[*count] = (char) length;
                  chunks.push_back ({ "count length byte " + std::to_string (length), block, Outcome::refused });
              }
          return chunks;
      } },
    { "RefusedBodyWithAnotherProgramAndBypassOn",
      [] (const juce::MemoryBlock& good)
      {
          // Nothing of a refused chunk is applied: not the program index before its body, nor the client's
          // bypass flag after it.
          const auto version = (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (good.getData())
                                                                               + versionOffset);
          const auto other = withBypassOn (withInt32At (good, programOffset, 5));
          return std::vector<DamagedChunk> {
              { "newer version", withInt32At (other, versionOffset, version + 1), Outcome::refused },
              { "wrong count", withInt32At (other, countOffset, instrumentParameterCount + 1), Outcome::refused },
              { "cut values", juce::MemoryBlock (other.getData(), instrumentChunkSize - 4), Outcome::refused },
          };
      } },
    { "Oversized",
      [] (const juce::MemoryBlock& good)
      {
          auto block = instrumentPart (good);
          juce::MemoryBlock tail ((size_t) 4 << 20, true);
          block.append (tail.getData(), tail.getSize());
          return std::vector<DamagedChunk> { { "4 MB of zeros after the chunk", block, Outcome::accepted } };
      } },
    { "AnotherPluginsData",
      [] (const juce::MemoryBlock&)
      {
          // A JUCE plug-in's binary XML, a VST2 program file of another plug-in, a plain XML document, text.
          juce::MemoryBlock juceXml;
          juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("PARAMS"), juceXml);
          juce::MemoryBlock fxp;
          fxp.append ("CcnK", 4);
          fxp.append ("\0\0\1\0FPChXyZw\0\0\0\1\0\0\0\1\0\0\0\0", 24);
          fxp.append (juce::MemoryBlock (200, true).getData(), 200);
          return std::vector<DamagedChunk> {
              { "JUCE binary XML", juceXml, Outcome::refused },
              { "another program file", fxp, Outcome::refused },
              { "XML document", textBlock ("<?xml version=\"1.0\"?><state gain=\"0.5\"/>"), Outcome::refused },
              { "text", textBlock ("The quick brown fox jumps over the lazy dog"), Outcome::refused },
          };
      } },
};

using WholeStateTest = BuiltPluginTest;

// A taken chunk applies all it holds: its values, its program index (VST3; a VST2 chunk restore keeps the
// current program) and the VST3 client's bypass flag.
TEST_P (WholeStateTest, ATakenChunkAppliesItsProgramAndBypassWithItsValues)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    ASSERT_GT (plugin->numPrograms(), 1);
    const auto good = plugin->stateChunk();
    setChangedValues (*plugin);
    const int program = std::min (5, plugin->numPrograms() - 1);
    const auto other = withBypassOn (withInt32At (plugin->stateChunk(), programOffset, program));
    ASSERT_TRUE (plugin->setStateChunk (good.getData(), good.getSize()) != std::optional<bool> (false));
    ASSERT_TRUE (plugin->stateChunk() == good);

    EXPECT_TRUE (plugin->setStateChunk (other.getData(), other.getSize()) != std::optional<bool> (false));
    if (GetParam() == BuiltFormat::vst3)
    {
        EXPECT_TRUE (other != good);
        EXPECT_TRUE (plugin->stateChunk() == other) << "values, program and bypass are all taken";
        EXPECT_EQ (plugin->currentProgram(), program);
    }
    else
    {
        const auto kept = (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (good.getData())
                                                                          + programOffset);
        EXPECT_TRUE (plugin->stateChunk() == withInt32At (other, programOffset, kept));
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (WholeStateTest);

struct DamageParam
{
    BuiltFormat format;
    const DamageKind* kind;
};

class DamagedStateTable : public ::testing::TestWithParam<DamageParam>
{
};

TEST_P (DamagedStateTable, RefusedChunksKeepThePreviousStateAndTakenOnesStayInRange)
{
    const auto& c = GetParam();
    auto p = loadBuiltPlugin (c.format);
    ASSERT_NE (p, nullptr);
    ASSERT_GE (p->numOwnParameters(), instrumentParameterCount);
    setChangedValues (*p);
    const auto good = p->stateChunk();

    // Every case is checked; the first few failing ones are shown in full, then their number.
    int failing = 0;
    for (const auto& damaged : c.kind->make (good))
    {
        p->setStateChunk (good.getData(), good.getSize());
        const auto answer = p->setStateChunk (damaged.bytes.getData(), damaged.bytes.getSize());

        std::string problems;
        // VST2 has no answer to give; VST3 reports whether the chunk was taken.
        if (answer.has_value() && *answer != (damaged.outcome == Outcome::accepted))
            problems += *answer ? " taken, not refused;" : " refused, not taken;";
        if (damaged.outcome == Outcome::refused && p->stateChunk() != good)
            problems += " the refused chunk changed the state;";
        for (int i = 0; i < p->numOwnParameters(); ++i)
        {
            const float value = p->parameterValue (i);
            if (! (value >= 0.0f && value <= 1.0f))
                problems += " parameter " + std::to_string (i) + " holds " + std::to_string (value) + ";";
        }

        if (! problems.empty() && ++failing <= 8)
            ADD_FAILURE() << damaged.label << ":" << problems;
    }
    EXPECT_EQ (failing, 0) << "damaged chunks handled wrongly";

    // The instance still takes a good chunk and plays.
    p->setStateChunk (good.getData(), good.getSize());
    EXPECT_TRUE (p->stateChunk() == good);
    p->prepare (48000.0, 256, false);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int block = 0; block < 50; ++block)
    {
        buffer.clear();
        p->process (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
    p->release();
}

std::vector<DamageParam> damageParams()
{
    std::vector<DamageParam> params;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto& kind : damageKinds)
            params.push_back ({ format, &kind });
    return params;
}

INSTANTIATE_TEST_SUITE_P (Damage, DamagedStateTable, ::testing::ValuesIn (damageParams()),
                          [] (const ::testing::TestParamInfo<DamageParam>& testCase) {
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + testCase.param.kind->name;
                          });
} // namespace
} // namespace vantor::test
