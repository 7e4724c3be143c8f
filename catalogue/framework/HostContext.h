#pragma once

#include <cstdint>
#include <memory>

namespace Halden::T4M
{
// The audio format and transport tempo that the owner of framework nodes hands them by pointer. The owner
// keeps it (usually by value inside itself) alive as long as any node that was given it, and updates it on
// its configuration thread between blocks.
class T4HostContext
{
public:
    T4HostContext();
    ~T4HostContext();

    T4HostContext (const T4HostContext&) = delete;
    T4HostContext& operator= (const T4HostContext&) = delete;

    // Stores the rate and its inverse (0 for a rate of exactly 0), then recomputes the tempo-derived values.
    // Returns what setTempo returns, so only a tempo change gives true. A null pointer changes nothing.
    bool setSampleRate (const float* rate);

    // Stores the tempo and recomputes beatsPerSample and samplesPerBeat; true when the tempo differs from
    // the one stored before (a NaN on either side counts as different).
    bool setTempo (double bpm);

    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    int32_t maxBlock = 4096; // largest count a node's process is given
    int32_t numInputs = 2;
    int32_t numOutputs = 2; // the base node clears at most 6 of them
    uint64_t reserved1 = 0;
    uint64_t reserved2 = 0;
    double reserved3 = 4.0;
    double tempo = 120.0;
    double beatsPerSample = 0.0;
    double samplesPerBeat = 0.0;
    uint8_t reservedFlags[2] {};
    std::unique_ptr<float[]> buffer1; // owned scratch memory; nothing here fills it
    std::unique_ptr<float[]> buffer2;
};
} // namespace Halden::T4M
