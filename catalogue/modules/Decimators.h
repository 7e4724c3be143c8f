#pragma once

#include "catalogue/modules/EffectModule.h"

#include <cstdint>
#include <limits>

// The fractional sample-and-hold and bit truncation of "Decimator" and "SP1200 ring", shared with
// "Resampler".

// Held values of both channels and the shared hold phase.
struct DecimatorHold
{
    float left;
    float right;
    float phase;
};

// Hold step of a decimation amount x (0..1) and its depth: (1 - depth x)^4 in single precision.
float decimatorHoldStep (float decimation, float depth);

// Runs the hold over a block of 64 interleaved frames in place: every step the phase advances; when it
// passes 1 the held values move toward the input by the part of the step that lies past the hold instant.
void runDecimatorHold (DecimatorHold& hold, float* block, float step, float inverseStep);

// The quantiser scale of a bit count: 1 << (bits - 1) as a signed 32-bit word, as a float. 32 bits gives
// -2^31 (the word wraps), counts below 1 give 1.
float decimatorQuantiserScale (std::int32_t bits);

// Truncation toward zero to a signed 32-bit word; values outside the word's range give the end of the word
// on their side, NaN gives 0.
std::int32_t truncateToWord (float value);
