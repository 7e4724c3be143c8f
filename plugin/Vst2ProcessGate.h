#pragma once

#include <atomic>
#include <mutex>

namespace vantor
{
// Keeps one VST2 instance's process calls apart from its suspend and resume, for hosts that make them on
// two threads at once (the client frees and reallocates the buffers a process call writes in suspend and
// resume). A process call never waits: while a suspend or resume runs it is turned away and its caller
// writes silence. A suspend or resume waits for a process call already running to end (one block at
// most) and turns new ones away until it is done.
class Vst2ProcessGate
{
public:
    // Held for the length of a process call (or of a call that adds events to the next block).
    class ProcessPass
    {
    public:
        explicit ProcessPass (Vst2ProcessGate& g) noexcept : gate (g), entered (g.tryEnter()) {}
        ~ProcessPass()
        {
            if (entered)
                gate.leave();
        }
        ProcessPass (const ProcessPass&) = delete;
        ProcessPass& operator= (const ProcessPass&) = delete;

        // False when a suspend or resume is running: the call must not touch the instance.
        explicit operator bool() const noexcept { return entered; }

    private:
        Vst2ProcessGate& gate;
        const bool entered;
    };

    // Held for the length of a suspend or resume.
    class Closed
    {
    public:
        explicit Closed (Vst2ProcessGate& g) : gate (g) { gate.close(); }
        ~Closed() { gate.open(); }
        Closed (const Closed&) = delete;
        Closed& operator= (const Closed&) = delete;

    private:
        Vst2ProcessGate& gate;
    };

private:
    bool tryEnter() noexcept;
    void leave() noexcept;
    void close();
    void open() noexcept;

    // Bit 0: closed. The rest: the process calls inside, two per call.
    std::atomic<unsigned> state { 0 };
    // Suspends and resumes from two threads at once take turns.
    std::mutex closing;
};

// Silence in every output channel a host handed over.
template <typename Sample>
void writeVst2Silence (Sample** outputs, int numOutputs, int frames) noexcept
{
    if (outputs == nullptr || frames <= 0)
        return;

    for (int channel = 0; channel < numOutputs; ++channel)
        if (auto* out = outputs[channel])
            for (int i = 0; i < frames; ++i)
                out[i] = Sample (0);
}
} // namespace vantor
