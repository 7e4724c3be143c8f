// The built VST2 module against calls that careless hosts make: it refuses them and keeps working.

#include "tests/host/HostedPluginFixture.h"
#include "tools/vantor-host/Vst2CarelessCalls.h"

namespace vantor::test
{
namespace
{
// Runs each row's call on a freshly loaded VST2 plug-in prepared for blocks of 512, then plays an
// ordinary block and compares the state chunk with the one taken before the call. A fresh load per
// row keeps what one call leaves behind from showing under another row's name.
struct CarelessCall
{
    const char* name;
    // True when the call ended as the row demands; the test asserts it. A plain function pointer,
    // so a row's lambda can capture nothing.
    bool (*call) (host::HostedPlugin& plugin);
};

// Six bytes from the opening 0xf0 to the closing 0xf7. Those two need the casts: where char is
// signed they do not fit it, and a braced list refuses a narrowing.
const char sysexBytes[] = { (char) 0xf0, 0x7e, 0x7f, 0x06, 0x01, (char) 0xf7 };

// The frame counts 2048 and 32768 are 4 and 64 times the 512 that the test prepares with, so they
// change together with it.
const CarelessCall carelessCalls[] = {
    { "negative frame count", [] (host::HostedPlugin& p) { return host::processVst2Carelessly (p, -1); } },
    { "very negative frame count", [] (host::HostedPlugin& p) { return host::processVst2Carelessly (p, -(1 << 30)); } },
    { "null channel arrays", [] (host::HostedPlugin& p) { return host::processVst2Carelessly (p, 64, true); } },
    { "four times the prepared block", [] (host::HostedPlugin& p) { return host::processVst2Carelessly (p, 2048); } },
    { "sixty-four times the prepared block",
      [] (host::HostedPlugin& p) { return host::processVst2Carelessly (p, 32768); } },
    { "system exclusive without data", [] (host::HostedPlugin& p) { return host::sendVst2Sysex (p, nullptr, 64); } },
    { "system exclusive of negative size",
      [] (host::HostedPlugin& p) { return host::sendVst2Sysex (p, sysexBytes, -6); } },
    { "system exclusive of no size", [] (host::HostedPlugin& p) { return host::sendVst2Sysex (p, sysexBytes, 0); } },
    { "well-formed system exclusive",
      [] (host::HostedPlugin& p) { return host::sendVst2Sysex (p, sysexBytes, sizeof (sysexBytes)); } },
    // Texts typed into a row that end inside a character: read to their end, naming no value.
    { "typed text ending in the lead of a four-byte character",
      [] (host::HostedPlugin& p) { return host::typeVst2ParameterBytes (p, 0, "\xf0"); } },
    { "typed text ending two bytes into a three-byte character",
      [] (host::HostedPlugin& p) { return host::typeVst2ParameterBytes (p, 30, "dB \xe2\x82"); } },
};

TEST (CarelessVst2Host, RefusedCallsLeaveAWorkingInstance)
{
    for (const auto& careless : carelessCalls)
    {
        SCOPED_TRACE (careless.name);
        auto plugin = loadBuiltPlugin (BuiltFormat::vst2);
        ASSERT_NE (plugin, nullptr);
        // Taken before prepare, so the comparison at the end covers the careless call and the
        // normal block alike.
        const auto chunk = plugin->stateChunk();

        plugin->prepare (48000.0, 512, true);
        ASSERT_TRUE (careless.call (*plugin));

        // Still processes, and still holds its state.
        juce::AudioBuffer<float> buffer (2, 512);
        // A new AudioBuffer of this kind holds undefined samples until it is cleared.
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->process (buffer, midi);
        plugin->release();
        EXPECT_TRUE (plugin->stateChunk() == chunk);
    }
}
} // namespace
} // namespace vantor::test
