// The factory presets through each built binary: the host's program list is the factory set, and every
// preset loads through the host's program call, holds the values of its table row and sounds unlike the
// instrument's default (the first preset, which every new instance plays).

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/MessagePump.h"
#include "tools/factory-presets/FactoryPresetTable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

namespace vantor::test
{
namespace
{
constexpr double kRate = 48000.0;

juce::String textOf (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// "NNN-Group-Subgroup-Name" as the program list shows it: the preset's own name.
juce::String programNameOf (const FactoryPreset& preset)
{
    return textOf (preset.fileName).fromLastOccurrenceOf ("-", false, false);
}

// The value each of the instrument's parameters takes under a preset: its own setting, else the default,
// as a load leaves it.
std::array<float, instrumentParameterCount> valuesOf (const FactoryPreset& preset)
{
    std::array<float, instrumentParameterCount> values {};
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = expectedParameters[i].defaultValue;
        for (const auto& setting : preset.settings)
            if (setting.parameter == expectedParameters[i].name)
                values[i] = setting.value;
        values[i] = valueAfterPatchLoad ((int) i, values[i]);
    }
    return values;
}

// How a chord sounds: the level of each channel and the octave-band spectrum of each, in dB.
struct ChordPrint
{
    std::vector<double> levels, bands;
    SampleCensus census;
};

// A chord across both halves of the split keyboard (bass notes below middle C, the rest above; 18 voices
// in the default sound, within its voice limit), held for 1.5 s and measured from 0.3 s to 1.3 s. The
// tail is rendered away before the next chord.
ChordPrint chordPrint (SoundingInstance& p)
{
    std::vector<TimedEvent> chord;
    for (const int note : { 36, 43, 55, 60, 64, 67 })
    {
        chord.push_back ({ 0, noteOn (note, 100) });
        chord.push_back ({ p.samples (1.5), noteOff (note) });
    }
    const auto out = p.render (2.0, chord);
    p.render (4.0, { { 0, juce::MidiMessage::allNotesOff (1) } });

    ChordPrint print;
    print.census = censusOf (out);
    const int start = p.samples (0.3), length = p.samples (1.0);
    for (const auto* channel : { &out.left, &out.right })
    {
        print.levels.push_back (decibels (rmsOf (channel->data() + start, length)));
        for (const double band : octaveBandLevels (channel->data() + start, length, kRate))
            print.bands.push_back (band);
    }
    return print;
}

// The largest difference in dB between two prints: of the channel levels, and of the bands that lie
// within 50 dB of the loudest band of either print (fainter ones are noise, not what a listener hears).
double largestDifference (const ChordPrint& a, const ChordPrint& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < std::min (a.levels.size(), b.levels.size()); ++i)
        largest = std::max (largest, std::abs (a.levels[i] - b.levels[i]));

    if (a.bands.empty() || b.bands.empty())
        return largest;
    const double loudest = std::max (*std::max_element (a.bands.begin(), a.bands.end()),
                                     *std::max_element (b.bands.begin(), b.bands.end()));
    for (size_t i = 0; i < std::min (a.bands.size(), b.bands.size()); ++i)
        if (std::max (a.bands[i], b.bands[i]) > loudest - 50.0)
            largest = std::max (largest, std::abs (a.bands[i] - b.bands[i]));
    return largest;
}

// A program switch changes the model and the effects through the instrument's ticks and may load other
// samples in the background: wait until two probe chords a little apart sound alike.
void waitUntilSettled (SoundingInstance& p)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    std::vector<double> previous;
    for (;;)
    {
        p.render (0.02); // delivers what travels with a block
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        const auto probe = p.render (0.2, { { 0, noteOn (60) }, { 0, noteOn (48) } });
        p.render (4.0, { { 0, juce::MidiMessage::allNotesOff (1) } });
        const double level = decibels (rmsOf (probe.left.data() + p.samples (0.1), p.samples (0.1)));
        if (! previous.empty() && std::abs (level - previous.back()) < 0.2)
            return;
        previous.push_back (level);
        if (juce::Time::getMillisecondCounter() > deadline)
            return;
    }
}

class FactoryPresetList : public BuiltPluginTest
{
};

TEST_P (FactoryPresetList, ProgramsAreTheFactorySetAndANewInstancePlaysTheFirst)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    const auto presets = factoryPresets();
    ASSERT_GE (presets.size(), 16u);
    ASSERT_EQ (plugin->numPrograms(), (int) presets.size());
    EXPECT_EQ (plugin->currentProgram(), 0);

    // Each program has one name, whole within what VST2 hands a host, unlike every other's, and the same as
    // the host's list shows it when the program is the current one.
    std::set<juce::String> names;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto name = plugin->programName (i);
        EXPECT_EQ (name, programNameOf (presets[(size_t) i]));
        EXPECT_LE (name.length(), kVst2ProgramNameLength) << name;
        EXPECT_TRUE (names.insert (name).second) << name << " is listed twice";
    }
    EXPECT_EQ (plugin->currentProgramName(), plugin->programName (0));

    // The first preset is the instrument's default sound: a new instance holds every default (as a load
    // leaves it).
    for (int i = 0; i < instrumentParameterCount; ++i)
        EXPECT_FLOAT_EQ (plugin->parameterValue (i), valueAfterPatchLoad (i, expectedParameters[(size_t) i].defaultValue))
            << expectedParameters[(size_t) i].name;
}

// A host that loads a program from its own list hears no edit back (a host takes one for the user changing
// the preset it has just loaded), is not told its project changed, and then shows the program by its
// listed name.
TEST_P (FactoryPresetList, AProgramTheHostChoosesComesBackWithoutEditsAndByItsListedName)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    const auto count = plugin->numPrograms();
    ASSERT_GE (count, 8);

    for (const int program : { 3, count - 1, 7, 0 })
    {
        SCOPED_TRACE (program);
        plugin->selectProgramAsHost (program);
        // The state chunk carries the plug-in's current program after its magic; VST3 makes the change on the
        // plug-in's message thread, then answers through the message loops.
        const auto currentProgram = [this]
        {
            const auto chunk = plugin->stateChunk();
            return chunk.getSize() < 8
                       ? -1
                       : (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
        };
        EXPECT_TRUE (pumpMessagesUntil ([&] { return currentProgram() == program; }, 5000));
        pumpPendingMessages (300);

        const auto answer = plugin->answerSinceHostSelection();
        EXPECT_EQ (answer.programEdits, 0);
        EXPECT_EQ (answer.parameterEdits, 0);
        EXPECT_FALSE (answer.markedDirty);
        EXPECT_EQ (plugin->currentProgramName(), plugin->programName (program));
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (FactoryPresetList);

class FactoryPresetSound : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (FactoryPresetSound, EveryPresetLoadsThroughTheProgramCallAndSoundsUnlikeTheDefault)
{
    SoundingInstance p (GetParam(), kRate, 512);
    ASSERT_TRUE (p.isReady());
    const auto presets = factoryPresets();
    ASSERT_EQ (p->numPrograms(), (int) presets.size());

    const auto reference = chordPrint (p);
    ASSERT_GT (reference.census.peak, 0.01f);

    // VST3 tells the host of the new values through its message loop (the plug-in's and then the host's),
    // so the host reads them once its loop has run, as a host's own loop does.
    const auto expectValues = [&] (const FactoryPreset& preset)
    {
        const auto values = valuesOf (preset);
        const auto hostHasValues = [&]
        {
            for (int i = 0; i < instrumentParameterCount; ++i)
                if (std::abs (p->parameterValue (i) - values[(size_t) i]) > 1.0e-6f)
                    return false;
            return true;
        };
        pumpMessagesUntil (hostHasValues, 5000);
        for (int i = 0; i < instrumentParameterCount; ++i)
            EXPECT_NEAR (p->parameterValue (i), values[(size_t) i], 1.0e-6f) << expectedParameters[(size_t) i].name;
    };

    for (int i = 1; i < (int) presets.size(); ++i)
    {
        const auto& preset = presets[(size_t) i];
        SCOPED_TRACE (programNameOf (preset).toStdString());
        p->selectProgram (i);
        EXPECT_EQ (p->currentProgram(), i);
        waitUntilSettled (p);
        expectValues (preset);
        const auto print = chordPrint (p);
        EXPECT_EQ (print.census.nonFinite, 0);
        EXPECT_GT (print.census.peak, 0.01f) << "the preset hardly sounds";
        EXPECT_LT (print.census.peak, 1.0f) << "the preset clips";
        EXPECT_GE (largestDifference (print, reference), 3.0) << "the preset sounds like the default";
    }

    // Back on the first program, the instrument sounds as it did when new: no preset leaves anything behind.
    p->selectProgram (0);
    waitUntilSettled (p);
    expectValues (presets[0]);
    EXPECT_LT (largestDifference (chordPrint (p), reference), 2.0);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (FactoryPresetSound);
} // namespace
} // namespace vantor::test
