#pragma once

#include <cstdint>

// One modulation slot of a voice: reads a source and a second source and writes into a destination,
// all through pointers to floats bound when the voice starts.
struct MorrowModulationSlot
{
    const float* source = nullptr;
    float amount = 0.0f;
    float depth = 0.0f;
    const float* secondSource = nullptr;
    float output = 0.0f;
    float* destination = nullptr;
    float state = 0.0f;
    std::int32_t kind = 0;

    // Computes the output for the slot's processing kind and applies it to the destination.
    void process();
    // The plain kind and the amplitude kind, which the voices' slot loop runs in line (process runs them too).
    void processPlain() noexcept
    {
        output = (*secondSource * depth + amount) * *source;
        *destination += output;
    }
    void processAmplitude() noexcept
    {
        output = (*secondSource * depth + amount) * *source;
        *destination *= 1.0f + output;
    }
    // Points source, second source and destination at `cell`; amount, output and state 0.
    void reset (float* cell);
};
