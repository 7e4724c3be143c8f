// The host's audio callback allocates nothing: blocks with notes, controllers, a dropped system-exclusive
// message, tempo changes and host automation. This binary replaces the global allocation functions to
// count them on the test's thread, so it runs apart from the other processor tests.
#include "tests/shell/harness/InstrumentHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

using vantor::harness::InstrumentHarness;
using vantor::harness::rmsOf;

namespace
{
thread_local bool countingAllocations = false;
thread_local int allocations = 0;

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}

struct AllocationCounter
{
    AllocationCounter()
    {
        allocations = 0;
        countingAllocations = true;
    }
    ~AllocationCounter() { countingAllocations = false; }
    int count() const { return allocations; }
};

class TempoPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
#pragma GCC diagnostic pop

TEST (ProcessorRealtime, TheAudioCallbackAllocatesNothing)
{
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
