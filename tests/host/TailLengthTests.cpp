// The tail a host reads, through each built binary: nothing while no effect section is on; with the Spring
// Reverb on, its pre-delay and time (told in steps of 0.5 s); and a VST2 host hears that the figure changed.

#include "tests/host/HostedPluginFixture.h"

#include <juce_audio_basics/juce_audio_basics.h>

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
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        double tail = plugin->tailSeconds();
        while (tail != expected && juce::Time::getMillisecondCounter() < deadline)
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
    constexpr int springReverbRow = 62, reverbTimeRow = 64;
    plugin->prepare (48000.0, 512, false);
    EXPECT_EQ (renderUntilTail (0.0), 0.0) << "no effect section is on by default";

    // Where the format has a notice of its own (VST2), the host hears of each new tail at the plug-in's next
    // tick (changes between two ticks make one notice).
    auto expectNoticeAfter = [this] (std::optional<int> before)
    {
        if (! before.has_value())
            return;
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (plugin->processingChangeCount() <= *before && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        EXPECT_GT (plugin->processingChangeCount(), *before) << "the host is told of the new tail";
    };

    auto notices = plugin->processingChangeCount();
    plugin->setParameterValue (springReverbRow, 1.0f);
    // 75 ms of pre-delay and 3.98 s of reverb time at the default settings.
    EXPECT_EQ (renderUntilTail (4.5), 4.5);
    expectNoticeAfter (notices);

    notices = plugin->processingChangeCount();
    plugin->setParameterValue (reverbTimeRow, 1.0f);
    EXPECT_EQ (renderUntilTail (10.5), 10.5);
    expectNoticeAfter (notices);
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (TailLength);
} // namespace
} // namespace vantor::test
