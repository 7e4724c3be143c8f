#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The engine's arpeggiator and phrase generator as the engine core drives it: its settings (global
// parameters 17-33 and the 16 steps of 172-251), tempo and rate, the sequence of a phrase record, and
// the questions the renderer and the MIDI handler ask. This version stores its settings and never
// plays: it consumes no input and has no events, so the engine renders host blocks as they come.
//
// Threads: settings from any thread (relaxed atomics); everything else on the audio thread.
class Arpeggiator
{
public:
    static constexpr int settingCount = 17; // global parameters 17-33
    static constexpr int stepCount = 16;
    static constexpr int stepFields = 5;

    void setSampleRate (float rate) noexcept { sampleRate.store (rate, std::memory_order_relaxed); }
    void setTempo (int flags, double bpm, double songPosition) noexcept;

    // Setting index = global parameter id - 17.
    void setParameter (int index, float value) noexcept;
    float getParameter (int index) const noexcept;
    // Step j, field k: k 0 stores v, 1 stores 2 v, 2 stores v, 3 and 4 store int(126.9 v).
    void setStepField (int step, int field, float value) noexcept;
    float getStepField (int step, int field) const noexcept;

    // The arpeggiator mode (int(15.9 x setting 2)).
    int mode() const noexcept;

    // Audio thread. Samples of `span` that may pass before the next event; the event's message goes to
    // bytesOut (4 bytes). Without an event the whole span passes.
    int samplesToNextEvent (int span, std::uint8_t* bytesOut) noexcept;
    // Audio thread: offers a MIDI message; true when the arpeggiator consumed it.
    bool takeInput (const std::uint8_t* bytes, int length) noexcept;
    // Audio thread: true while a pattern is playing.
    bool isRunning() const noexcept { return false; }
    // Audio thread: the sequence of a phrase record (words from word 124 on), or null to detach. The
    // words stay valid until the next call.
    void setSequence (const std::int32_t* words, int count) noexcept;
    const std::int32_t* sequence() const noexcept { return sequenceWords; }

private:
    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<double> tempo { 120.0 };
    std::array<std::atomic<float>, settingCount> settings {};
    std::array<std::atomic<float>, stepCount * stepFields> steps {};
    const std::int32_t* sequenceWords = nullptr; // audio thread only
    int sequenceCount = 0;
};
