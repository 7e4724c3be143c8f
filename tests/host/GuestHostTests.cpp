// The plug-in as a guest in a host's process: without a display it loads, plays, saves and restores its state,
// and an editor asked for then is refused cleanly; malformed MIDI input is dropped without harm.
// guest_display_test.sh runs the playing case under strace, with no display and with one that goes away while
// it plays, and counts the X connections and programs the process started.

#include "tests/host/SoundingInstance.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tools/vantor-host/PacedBench.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vantor::test
{
namespace
{
double rmsDecibels (const StereoRender& r, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) r.left[(size_t) i] * r.left[(size_t) i] + (double) r.right[(size_t) i] * r.right[(size_t) i];
    return sum > 0.0 ? 10.0 * std::log10 (sum / (2.0 * (to - from))) : -999.0;
}

// Plays a chord at real-time pace (the plug-in's own threads meanwhile run as they would in a host), takes the
// state, restores it and plays again.
class GuestWithoutDisplay : public BuiltPluginTest
{
};

TEST_P (GuestWithoutDisplay, LoadsPlaysSavesAndRestores)
{
    host::RenderOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 256;
    options.seconds = 1.5;
    plugin->prepare (options.sampleRate, options.blockSize, false);
    const auto first = host::runPaced (*plugin, { 48, 60, 64, 67 }, options, {});
    EXPECT_GT (first.rmsDecibels(), -60.0) << "the chord did not sound";

    const auto state = plugin->stateChunk();
    ASSERT_FALSE (state.isEmpty());
    const auto taken = plugin->setStateChunk (state.getData(), state.getSize());
    EXPECT_NE (taken, std::optional<bool> (false));
    EXPECT_EQ (plugin->stateChunk(), state) << "the restored state differs from the saved one";

    options.seconds = 1.0;
    const auto second = host::runPaced (*plugin, { 48, 60, 64, 67 }, options, {});
    EXPECT_GT (second.rmsDecibels(), -60.0) << "the chord did not sound after the restore";
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (GuestWithoutDisplay);

// An editor asked for without a usable display is refused: the host sees none, and the instance plays on.
struct DisplayCase
{
    const char* name;
    std::optional<std::string> display;
};

const DisplayCase displayCases[] = {
    { "Unset", std::nullopt },
    { "Empty", std::string() },
    { "NoServer", std::string (":417") }, // a display number no test machine serves
};

class EditorWithoutDisplay : public ::testing::TestWithParam<std::tuple<BuiltFormat, DisplayCase>>
{
};

TEST_P (EditorWithoutDisplay, IsRefusedAndTheInstancePlaysOn)
{
    const auto [format, displayCase] = GetParam();
    ScopedEnvironmentVariable display ("DISPLAY", displayCase.display);
    SoundingInstance p (format, 48000.0, 256);
    ASSERT_TRUE (p.isReady());

    const auto size = p->openEditor (0x1234567ul); // no window of that id exists anywhere
    EXPECT_TRUE (size.isEmpty()) << size.width << " x " << size.height;
    p->idleEditor();
    p->closeEditor();

    const auto after = p.render (0.5, { { 0, noteOn (60) }, { p.samples (0.4), noteOff (60) } });
    EXPECT_GT (rmsDecibels (after, 0, p.samples (0.3)), -60.0);
}

INSTANTIATE_TEST_SUITE_P (Displays, EditorWithoutDisplay,
                          ::testing::Combine (::testing::Values (BuiltFormat::vst3, BuiltFormat::vst2),
                                              ::testing::ValuesIn (displayCases)),
                          [] (const auto& testCase)
                          {
                              return std::string (std::get<0> (testCase.param) == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + std::get<1> (testCase.param).name;
                          });

// System-exclusive messages of every short size, the lone 0xF0 among them (JUCE's VST3 hosting states its data
// size as 0xFFFFFFFF, the VST2 host as 1 byte), then a note: the instance survives and the note sounds as it does
// without the message before it.
struct SysExCase
{
    const char* name;
    std::vector<juce::uint8> bytes;
};

const SysExCase sysExCases[] = {
    { "LoneStart", { 0xf0 } }, // no payload, no end: a payload size of -1
    { "Size0", { 0xf0, 0xf7 } },
    { "Size1", { 0xf0, 0x7d, 0xf7 } },
    { "Size2", { 0xf0, 0x7d, 0x01, 0xf7 } },
};

class MalformedSysEx : public ::testing::TestWithParam<std::tuple<BuiltFormat, SysExCase>>
{
};

TEST_P (MalformedSysEx, IsDroppedAndTheNextNoteSoundsAsWithoutIt)
{
    const auto [format, sysEx] = GetParam();
    SoundingInstance p (format, 48000.0, 256);
    ASSERT_TRUE (p.isReady());

    const int noteAt = p.samples (0.05);
    const auto reference = p.render (0.6, { { noteAt, noteOn (60) }, { p.samples (0.4), noteOff (60) } });
    p.render (1.0); // the release dies away

    const juce::MidiMessage message (sysEx.bytes.data(), (int) sysEx.bytes.size());
    const auto played = p.render (0.6, { { 0, message }, { noteAt, noteOn (60) }, { p.samples (0.4), noteOff (60) } });
    ASSERT_EQ (played.size(), reference.size());
    EXPECT_EQ (censusOf (played).nonFinite, 0);

    const double referenceLevel = rmsDecibels (reference, noteAt, p.samples (0.4));
    const double playedLevel = rmsDecibels (played, noteAt, p.samples (0.4));
    EXPECT_GT (referenceLevel, -60.0);
    EXPECT_NEAR (playedLevel, referenceLevel, 1.0) << "the note after the message sounds at another level";
}

INSTANTIATE_TEST_SUITE_P (Sizes, MalformedSysEx,
                          ::testing::Combine (::testing::Values (BuiltFormat::vst3, BuiltFormat::vst2),
                                              ::testing::ValuesIn (sysExCases)),
                          [] (const auto& testCase)
                          {
                              return std::string (std::get<0> (testCase.param) == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + std::get<1> (testCase.param).name;
                          });
} // namespace
} // namespace vantor::test
