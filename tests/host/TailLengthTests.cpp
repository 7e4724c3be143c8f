// The tail a host reads, through each built binary: the voices' release while no effect section is on; with the Spring
// Reverb on, its decay to -90 dBFS at its settings (told in steps of 0.5 s); an infinite tail (VST3's own, the
// largest length VST2 can tell) while the Delay's loop holds its echoes for ever; and the host hears that the
// figure changed, once nothing sounds.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/MessagePump.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <optional>
#include <thread>

namespace vantor::test
{
namespace
{
class TailLength : public BuiltPluginTest
{
protected:
    // Renders silent blocks (VST3 hands a value over with a block) until the tail reads `expected` or time runs
    // out; the processor tells the host at its next tick.
    double renderUntilTail (double expected)
    {
        return renderUntilTail ([expected] (double tail) { return tail == expected; });
    }

    // Silent blocks for `seconds` of audio, at about real time (the plug-in's ticks and the host's message loop,
    // whose run loop tells the host, run between them, as in a host) or as fast as they render.
    void renderSilence (double seconds, bool paced)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < (int) (seconds * 48000.0 / 512.0) + 1; ++block)
        {
            buffer.clear();
            plugin->process (buffer, midi);
            if (paced)
                pumpPendingMessages (10);
        }
    }

    template <typename Predicate>
    double renderUntilTail (Predicate&& isExpected)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        double tail = plugin->tailSeconds();
        while (! isExpected (tail) && juce::Time::getMillisecondCounter() < deadline)
        {
            buffer.clear();
            plugin->process (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            tail = plugin->tailSeconds();
        }
        return tail;
    }
};

TEST_P (TailLength, FollowsTheEffectSectionsAndTheHostHearsOfIt)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    constexpr int springReverbRow = 62, reverbTimeRow = 64, delayRow = 54, delayFeedbackRow = 57;
    plugin->prepare (48000.0, 512, false);
    EXPECT_EQ (renderUntilTail (0.5), 0.5) << "no effect section is on by default: the voices' release alone";

    // The host hears of a new tail at the plug-in's first tick once nothing sounds: an effect switched on or
    // changed may ring for as long as its tail, so the host renders silence that long (faster than real time),
    // then at about real time until the notice comes.
    auto expectNoticeAfter = [this] (std::optional<int> before, double ringingSeconds)
    {
        ASSERT_TRUE (before.has_value());
        renderSilence (ringingSeconds, false);
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (plugin->processingChangeCount() <= *before && juce::Time::getMillisecondCounter() < deadline)
            renderSilence (0.05, true);
        EXPECT_GT (plugin->processingChangeCount(), *before) << "the host is told of the new tail";
    };

    auto notices = plugin->processingChangeCount();
    plugin->setParameterValue (springReverbRow, 1.0f);
    // At the default settings the reverb falls below -90 dBFS after a little under 4 s (the effect tests measure
    // it); its law tells over 4 s for what the voices hand it.
    EXPECT_EQ (renderUntilTail (4.5), 4.5);
    expectNoticeAfter (notices, 4.5);

    notices = plugin->processingChangeCount();
    plugin->setParameterValue (reverbTimeRow, 1.0f);
    EXPECT_EQ (renderUntilTail (12.5), 12.5);
    expectNoticeAfter (notices, 12.5);

    // The Delay at full feedback rings for ever: VST3 says so, VST2 tells the largest length it can. Its loop may
    // sound for ever, so the host reads this when it asks, and hears of a change once the loop is turned down
    // and has died away.
    const double largestVst2Seconds = 0x7fffffff / 48000.0;
    const auto infinite = [largestVst2Seconds] (double tail) { return std::isinf (tail) || tail >= largestVst2Seconds; };
    notices = plugin->processingChangeCount();
    plugin->setParameterValue (delayRow, 1.0f);
    plugin->setParameterValue (delayFeedbackRow, 1.0f);
    EXPECT_TRUE (infinite (renderUntilTail (infinite)));

    // Back to half feedback, the echoes die away again: a finite tail, longer than the reverb's alone.
    plugin->setParameterValue (delayFeedbackRow, 0.5f);
    const double finite = renderUntilTail ([] (double tail) { return std::isfinite (tail) && tail > 12.5; });
    EXPECT_TRUE (std::isfinite (finite) && finite > 12.5) << finite;
    expectNoticeAfter (notices, finite);
    plugin->release();
}

// A host told that the processing figures changed reads the tail again; a VST3 host must first deactivate the
// plug-in and activate it again, which ends every voice and empties the effects. So a tail that changes while a
// chord rings is told to the host only once the sound has died away; a host that asks meanwhile reads the new one.
TEST_P (TailLength, ANewTailIsToldOnceNothingSounds)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    constexpr int springReverbRow = 62, reverbTimeRow = 64;
    constexpr int blockSize = 512;
    plugin->prepare (48000.0, blockSize, false);
    plugin->setParameterValue (springReverbRow, 1.0f);
    ASSERT_EQ (renderUntilTail (4.5), 4.5);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Blocks at about real time, so the plug-in's ticks and the host's message loop run between them as they do in
    // a host.
    auto play = [&] (double seconds, bool paced)
    {
        for (int block = 0; block < (int) (seconds * 48000.0 / blockSize); ++block)
        {
            buffer.clear();
            plugin->process (buffer, midi);
            midi.clear();
            if (paced)
                pumpPendingMessages (10);
        }
    };
    // The reverb switched on may ring for its tail; then its own notice is given.
    renderSilence (7.0, false);
    renderSilence (0.3, true);
    const auto before = plugin->processingChangeCount();
    ASSERT_TRUE (before.has_value());

    for (int key : { 48, 55, 64 })
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    play (0.5, true);
    plugin->setParameterValue (reverbTimeRow, 1.0f);
    play (1.5, true);
    EXPECT_EQ (plugin->tailSeconds(), 12.5) << "a host that asks reads the new tail";
    EXPECT_EQ (plugin->processingChangeCount(), before) << "no notice while the chord rings";

    // Keys up; the reverb dies away (faster than real time), then the host hears of the new tail.
    for (int key : { 48, 55, 64 })
        midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
    play (20.0, false);
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (plugin->processingChangeCount() <= before && juce::Time::getMillisecondCounter() < deadline)
        play (0.05, true);
    EXPECT_GT (plugin->processingChangeCount(), before) << "the host is told once nothing sounds";
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (TailLength);
} // namespace
} // namespace vantor::test
