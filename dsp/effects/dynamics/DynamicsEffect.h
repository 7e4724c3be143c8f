#pragma once

#include "dsp/effects/MorFX.h"

#include <cstddef>

// Base of the compressor, limiter, gate, punch and multiband compressor: Output comes first and shows its
// level from -20 to +20 dB; the effect writes the texts of its own parameters, and every other parameter
// shows as a percentage.
class DynamicsEffect : public MorFX
{
public:
    enum DynamicsParameter
    {
        outputParameter = 0,
    };

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const final;

protected:
    using MorFX::MorFX;

    // Writes the text of one of the effect's own parameters at `v`; false for a parameter shown as a percentage.
    virtual bool writeOwnText (int index, double v, char* text, std::size_t capacity) const = 0;
};
