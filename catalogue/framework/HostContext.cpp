#include "catalogue/framework/HostContext.h"

namespace Halden::T4M
{
T4HostContext::T4HostContext()
{
    // The stored tempo starts at 120 too, so this only derives the values.
    setTempo (120.0);
}

T4HostContext::~T4HostContext() = default;

bool T4HostContext::setSampleRate (const float* rate)
{
    if (rate == nullptr)
        return false;

    sampleRate = *rate;
    inverseRate = sampleRate == 0.0f ? 0.0f : 1.0f / sampleRate;
    return setTempo (tempo);
}

bool T4HostContext::setTempo (double bpm)
{
    const bool changed = ! (bpm == tempo);
    tempo = bpm;
    beatsPerSample = sampleRate == 0.0f ? 0.0 : bpm / ((double) sampleRate * 60.0);
    samplesPerBeat = beatsPerSample == 0.0 ? 0.0 : 1.0 / beatsPerSample;
    return changed;
}
} // namespace Halden::T4M
