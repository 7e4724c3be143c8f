#pragma once

#include <atomic>

// The engine's rate and tempo words: written by the structure writer (the rate) and the audio side (the
// tempo), read from any thread.
struct EngineTiming
{
    std::atomic<float> rate { 44100.0f }, period { 1.0f / 44100.0f }, tickPeriod { 32.0f / 44100.0f },
        smoothingPerSample { 10.0f / 44100.0f }, sendSmoothing { 100.0f / 44100.0f };
    std::atomic<double> tempo { 120.0 }, beatsPerSample { 120.0 / 60.0 / 44100.0 };

    float sampleRate() const noexcept { return rate.load (std::memory_order_relaxed); }
    float samplePeriod() const noexcept { return period.load (std::memory_order_relaxed); }
};
