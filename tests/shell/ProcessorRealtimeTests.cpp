// The host's audio callback allocates nothing: blocks with notes, controllers, a dropped system-exclusive
// message, tempo changes and host automation. This binary replaces the C library's allocation functions to
// count them on the test's thread (tests/support/AudioThreadCalls), so it runs apart from the other
// processor tests; a sanitizer build, whose own replacements come first, skips the count.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/AudioThreadCalls.h"

#include <gtest/gtest.h>

using vantor::harness::InstrumentHarness;
using vantor::harness::rmsOf;
using vantor::test::AllocationCounter;
using vantor::test::audioThreadCallsAreCounted;

namespace
{
class TempoPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace

TEST (ProcessorRealtime, TheAudioCallbackAllocatesNothing)
{
    if (! audioThreadCallsAreCounted())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    TempoPlayHead head;
    head.info.setBpm (120.0);
    head.info.setIsPlaying (true);
    p.setPlayHead (&head);

    constexpr int blocks = 64;
    constexpr int blockSize = 512;
    std::vector<juce::MidiBuffer> midi (blocks);
    const std::uint8_t sysex[] = { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0xf7 };
    for (int b = 0; b < blocks; ++b)
    {
        midi[(size_t) b].ensureSize (1024);
        if (b % 8 == 0)
            for (int note : { 36, 48, 55, 60, 64, 67, 72, 79 })
                midi[(size_t) b].addEvent (juce::MidiMessage::noteOn (1, note + b / 8, (juce::uint8) 90),
                                           17 * (note % 7));
        if (b % 8 == 5)
            midi[(size_t) b].addEvent (juce::MidiMessage::allNotesOff (1), 100);
        midi[(size_t) b].addEvent (juce::MidiMessage::controllerEvent (1, 1, b % 128), 200);
        midi[(size_t) b].addEvent (juce::MidiMessage::pitchWheel (1, 8192 + 50 * b), 300);
        midi[(size_t) b].addEvent (sysex, (int) sizeof (sysex), 400);
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::AudioBuffer<float> all (2, blocks * blockSize);
    // The thread's first block binds it to the instance's queues (allowed to allocate once).
    p.processBlock (buffer, midi[0]);

    int counted = 0;
    for (int b = 0; b < blocks; ++b)
    {
        head.info.setBpm (b < blocks / 2 ? 120.0 : 96.0);
        head.info.setPpqPosition (b * blockSize * 2.0 / 48000.0);
        {
            const AllocationCounter counter;
            // Host automation arrives on the audio thread too.
            p.getParameters()[2]->setValue ((float) (b % 10) / 10.0f); // Viola Vol
            p.getParameters()[28]->setValue ((float) (b % 5) / 5.0f); // Crescendo
            p.getParameters()[41]->setValue ((float) (b % 3) / 3.0f); // Chorus Mix
            p.processBlock (buffer, midi[(size_t) b]);
            counted += counter.count();
        }
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom (ch, b * blockSize, buffer, ch, 0, blockSize);
    }

    EXPECT_EQ (counted, 0);
    EXPECT_GT (rmsOf (all), 0.01) << "the blocks sounded";
    p.setPlayHead (nullptr);
}
