// The trailer of a VST3 component state, made here as JUCE's VST3 client writes it (a value tree written by
// JUCE), and damaged: every damage is refused by a bounded reading and named, and every well-formed section
// reads the bypass flag JUCE's own value-tree reader reads.

#include "shell/Vst3StateTrailer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf (const juce::MemoryOutputStream& out)
{
    const auto* data = static_cast<const std::uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

Bytes sectionOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return bytesOf (out);
}

// The section the client writes: one tree holding the bypass flag.
Bytes clientSection (bool bypass)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypass, nullptr);
    return sectionOf (tree);
}

// The processor's chunk followed by the trailer around a section, as the client appends it.
Bytes stateWith (const Bytes& chunk, const Bytes& section)
{
    juce::MemoryOutputStream out;
    out.write (chunk.data(), chunk.size());
    out.writeInt64 (0);
    out.write (section.data(), section.size());
    out.writeInt64 ((juce::int64) section.size());
    out.write (kVst3PrivateDataMagic, std::strlen (kVst3PrivateDataMagic));
    return bytesOf (out);
}

// What JUCE's client makes of a well-formed section.
bool bypassAsJuceReadsIt (const Bytes& section)
{
    const auto tree = juce::ValueTree::readFromData (section.data(), section.size());
    return static_cast<bool> (tree.getProperty ("Bypass", juce::var (false)));
}

Bytes withByte (Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes.at (offset) = value;
    return bytes;
}

Bytes spliced (Bytes bytes, std::size_t offset, std::size_t removed, const Bytes& inserted)
{
    bytes.erase (bytes.begin() + (std::ptrdiff_t) offset, bytes.begin() + (std::ptrdiff_t) (offset + removed));
    bytes.insert (bytes.begin() + (std::ptrdiff_t) offset, inserted.begin(), inserted.end());
    return bytes;
}

// Offsets in the client's section: the type "JUCEPrivateData" and its terminator, then the property count.
constexpr std::size_t propertyCountOffset = 16;

std::string faultName (PrivateSectionFault fault)
{
    switch (fault)
    {
        case PrivateSectionFault::none: return "none";
        case PrivateSectionFault::cutShort: return "cut short";
        case PrivateSectionFault::countBeyondSection: return "count beyond the section";
        case PrivateSectionFault::negativeCount: return "negative count";
        case PrivateSectionFault::malformedNumber: return "malformed number";
        case PrivateSectionFault::unnamed: return "unnamed";
        case PrivateSectionFault::valueSizeMismatch: return "value size mismatch";
        case PrivateSectionFault::tooDeep: return "too deep";
    }
    return "?";
}

struct DamagedSection
{
    const char* label;
    std::function<Bytes()> make;
    PrivateSectionFault fault;
};

const DamagedSection damagedSections[] = {
    // One changed byte of a default state (its offset 388): the count's length byte says four bytes follow,
    // so the count reads as 0x70794201 from the letters of "Byp". JUCE's reader went round that many times.
    { "property count length 1 -> 4", [] { return withByte (clientSection (false), propertyCountOffset, 0x04); },
      PrivateSectionFault::countBeyondSection },
    { "property count 2^31-1",
      [] {
          return spliced (clientSection (true), propertyCountOffset, 2, { 0x04, 0xff, 0xff, 0xff, 0x7f });
      },
      PrivateSectionFault::countBeyondSection },
    { "property count 9 for one property", [] { return withByte (clientSection (true), propertyCountOffset + 1, 9); },
      PrivateSectionFault::countBeyondSection },
    { "child count 2^31-1",
      []
      {
          auto section = clientSection (true);
          section.pop_back(); // no children
          section.insert (section.end(), { 0x04, 0xff, 0xff, 0xff, 0x7f });
          return section;
      },
      PrivateSectionFault::countBeyondSection },
    { "negative property count", [] { return withByte (clientSection (true), propertyCountOffset, 0x81); },
      PrivateSectionFault::negativeCount },
    { "count of five bytes", [] { return withByte (clientSection (true), propertyCountOffset, 0x05); },
      PrivateSectionFault::malformedNumber },
    { "empty type",
      [] {
          return Bytes { 0, 0, 0 };
      },
      PrivateSectionFault::unnamed },
    { "type without terminator",
      [] {
          return Bytes { 'J', 'U', 'C', 'E' };
      },
      PrivateSectionFault::cutShort },
    { "bool value claiming two bytes",
      []
      {
          auto section = clientSection (true);
          const auto value = section.size() - 4; // size length, size, marker, child count
          return withByte (section, value + 1, 2);
      },
      PrivateSectionFault::valueSizeMismatch },
    { "value larger than the section",
      []
      {
          auto section = clientSection (true);
          return withByte (section, section.size() - 3, 0x7f);
      },
      PrivateSectionFault::cutShort },
    { "trees nested 40 deep",
      []
      {
          juce::ValueTree root ("JUCEPrivateData");
          auto tree = root;
          for (int depth = 1; depth < 40; ++depth)
          {
              juce::ValueTree child ("t");
              tree.appendChild (child, nullptr);
              tree = child;
          }
          return sectionOf (root);
      },
      PrivateSectionFault::tooDeep },
};

class DamagedPrivateSection : public ::testing::TestWithParam<DamagedSection>
{
};

TEST_P (DamagedPrivateSection, IsRefusedForItsFault)
{
    const auto section = GetParam().make();
    EXPECT_EQ (faultName (readPrivateSection (section.data(), section.size()).fault), faultName (GetParam().fault));

    // A state around it is refused whole.
    const auto state = stateWith ({ 'K', 'W', 'T', 'Z', 0, 0, 0, 0 }, section);
    EXPECT_TRUE (splitVst3State (state.data(), state.size()).isRefused());
}

INSTANTIATE_TEST_SUITE_P (Faults, DamagedPrivateSection, ::testing::ValuesIn (damagedSections),
                          [] (const ::testing::TestParamInfo<DamagedSection>& testCase)
                          {
                              auto name = std::string (testCase.param.label);
                              for (auto& c : name)
                                  if (! std::isalnum ((unsigned char) c))
                                      c = '_';
                              return name;
                          });

TEST (PrivateSection, EveryCutOfTheClientsSectionIsRefused)
{
    for (const bool bypass : { false, true })
    {
        const auto section = clientSection (bypass);
        for (std::size_t n = 0; n < section.size(); ++n)
            EXPECT_NE (readPrivateSection (section.data(), n).fault, PrivateSectionFault::none) << n << " bytes";
    }
}

// Well-formed sections: the value of "Bypass" in each kind the writer has, other properties and child trees
// around it. The flag read is JUCE's.
TEST (PrivateSection, WellFormedSectionsReadTheFlagJuceReads)
{
    juce::MemoryBlock binary ("\1\2\3", 3);
    const juce::var values[] = { true,
                                 false,
                                 1,
                                 0,
                                 -7,
                                 (juce::int64) 1 << 40,
                                 (juce::int64) 0,
                                 0.5,
                                 0.0,
                                 "yes",
                                 "TRUE",
                                 " true ",
                                 "no",
                                 "2",
                                 "0",
                                 "",
                                 binary,
                                 juce::Array<juce::var> {},
                                 juce::Array<juce::var> { 1, "a", false },
                                 juce::var(),
                                 juce::var::undefined() };

    for (const auto& value : values)
    {
        juce::ValueTree tree ("JUCEPrivateData");
        tree.setProperty ("Other", 3.5, nullptr);
        tree.setProperty ("Bypass", value, nullptr);
        tree.setProperty ("List", juce::Array<juce::var> { juce::Array<juce::var> { 1, 2 }, "x" }, nullptr);
        juce::ValueTree child ("Child");
        child.setProperty ("Bypass", true, nullptr);
        child.appendChild (juce::ValueTree ("Grandchild"), nullptr);
        tree.appendChild (child, nullptr);

        const auto section = sectionOf (tree);
        const auto reading = readPrivateSection (section.data(), section.size());
        EXPECT_EQ (faultName (reading.fault), "none") << value.toString();
        EXPECT_EQ (reading.bypass, bypassAsJuceReadsIt (section)) << value.toString();
    }

    juce::ValueTree withoutFlag ("JUCEPrivateData");
    const auto section = sectionOf (withoutFlag);
    EXPECT_EQ (readPrivateSection (section.data(), section.size()).fault, PrivateSectionFault::none);
    EXPECT_FALSE (readPrivateSection (section.data(), section.size()).bypass);
}

// A name or a string in the section that ends inside a character (bytes a host may hand back whatever JUCE
// wrote) is read byte by byte, never past its end: the section is still read, and a flag so spelt is not "yes".
TEST (PrivateSection, TextsEndingInsideACharacterAreReadToTheirEnd)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Other", 1, nullptr);
    tree.setProperty ("Bypass", "yes", nullptr);
    const auto section = sectionOf (tree);
    const auto cut = [&section] (const std::string& text)
    {
        Bytes bytes = section;
        const auto at = std::search (bytes.begin(), bytes.end(), text.begin(), text.end());
        EXPECT_NE (at, bytes.end()) << text;
        if (at != bytes.end())
            *(at + (std::ptrdiff_t) text.size() - 1) = 0xf0; // the lead of a four-byte character, then the zero
        return bytes;
    };
    const struct
    {
        const char* text;
        bool bypass;
    } cases[] = { { "Other", true }, { "yes", false } };
    for (const auto& c : cases)
    {
        const auto bytes = cut (c.text);
        const auto reading = readPrivateSection (bytes.data(), bytes.size());
        EXPECT_EQ (faultName (reading.fault), "none") << c.text;
        EXPECT_EQ (reading.bypass, c.bypass) << c.text;
    }
}

TEST (Vst3State, SplitsTheChunkFromTheTrailer)
{
    const Bytes chunk { 'K', 'W', 'T', 'Z', 5, 0, 0, 0, 9, 9 };

    struct Case
    {
        const char* label;
        Bytes state;
        std::size_t chunkSize;
        std::optional<bool> bypass;
    };

    auto sizeBeyond = stateWith (chunk, clientSection (true));
    sizeBeyond[sizeBeyond.size() - std::strlen (kVst3PrivateDataMagic) - 8] = 0xff; // the size's low byte

    const Case cases[] = {
        { "bypass on", stateWith (chunk, clientSection (true)), chunk.size(), true },
        { "bypass off", stateWith (chunk, clientSection (false)), chunk.size(), false },
        { "empty section", stateWith (chunk, {}), chunk.size(), std::nullopt },
        { "no trailer", chunk, chunk.size(), std::nullopt },
        { "section size beyond the state", sizeBeyond, sizeBeyond.size(), std::nullopt },
        { "the text alone", Bytes (kVst3PrivateDataMagic, kVst3PrivateDataMagic + std::strlen (kVst3PrivateDataMagic)),
          std::strlen (kVst3PrivateDataMagic), std::nullopt },
        { "nothing", {}, 0, std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto parts = splitVst3State (c.state.data(), c.state.size());
        EXPECT_FALSE (parts.isRefused()) << c.label;
        EXPECT_EQ (parts.chunkSize, c.chunkSize) << c.label;
        EXPECT_EQ (parts.chunk, reinterpret_cast<const char*> (c.state.data())) << c.label;
        EXPECT_EQ (parts.bypass, c.bypass) << c.label;
    }
}
} // namespace
