#pragma once

#include <cstdint>

namespace Halden::T4M
{
// A two-stage state-variable filter that smooths a square wave; the diode clipper runs it twice per sample.
// Eight channel slots; single precision throughout.
class SquareWaveFilter
{
public:
    struct Channel
    {
        float prevInput = 0.0f;
        float low = 0.0f;
        float band = 0.0f;
        float stage2Out = 0.0f;
        float stage2State = 0.0f;
    };

    static constexpr int numChannels = 8;

    // peak back to 1e-8 and every channel's states to 0; the mode and coefficients stay.
    void reset();

    // Designs the coefficients for a cutoff (fraction of the sample rate x 2) and a resonance 0..1; the
    // damping rises with the energy in the channels when it is low, and is raised near the top of the range.
    void setCutoffResonance (float cutoff, float resonance);

    // One step of slot `slot` with input s; returns the new second-stage output.
    float step (int slot, float s);

    int32_t mode = 0;
    float peak = 1.0e-8f;
    float c0 = 0.0f; // band coefficient
    float c1 = 0.0f; // low coefficient
    float c2 = 0.0f; // damping
    float c3 = 0.0f; // second-stage coefficient
    Channel channels[numChannels];
};
} // namespace Halden::T4M
