// The tail a host reads, through each built binary: nothing while no effect section is on; with the Spring
// Reverb on, its decay to -90 dBFS at its settings (told in steps of 0.5 s); an infinite tail (VST3's own, the
// largest length VST2 can tell) while the Delay's loop holds its echoes for ever; and a VST2 host hears that the
// figure changed.

#include "tests/host/HostedPluginFixture.h"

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
    // At the default settings the reverb falls below -90 dBFS after a little under 4 s (the effect tests measure
    // it); its law tells 6.2 s.
    EXPECT_EQ (renderUntilTail (6.5), 6.5);
    expectNoticeAfter (notices);

    notices = plugin->processingChangeCount();
    plugin->setParameterValue (reverbTimeRow, 1.0f);
    EXPECT_EQ (renderUntilTail (17.0), 17.0);
    expectNoticeAfter (notices);

    // The Delay at full feedback rings for ever: VST3 says so, VST2 tells the largest length it can.
    const double largestVst2Seconds = 0x7fffffff / 48000.0;
    const auto infinite = [largestVst2Seconds] (double tail) { return std::isinf (tail) || tail >= largestVst2Seconds; };
    notices = plugin->processingChangeCount();
    plugin->setParameterValue (delayRow, 1.0f);
    plugin->setParameterValue (delayFeedbackRow, 1.0f);
    EXPECT_TRUE (infinite (renderUntilTail (infinite)));
    expectNoticeAfter (notices);

    // Back to half feedback, the echoes die away again: a finite tail, longer than the reverb's alone.
    plugin->setParameterValue (delayFeedbackRow, 0.5f);
    const double finite = renderUntilTail ([] (double tail) { return std::isfinite (tail) && tail > 17.0; });
    EXPECT_TRUE (std::isfinite (finite) && finite > 17.0) << finite;
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (TailLength);
} // namespace
} // namespace vantor::test
