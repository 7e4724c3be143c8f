#pragma once

#include "catalogue/filters/FilterKernel.h"

#include <cstdint>

// A module's binding to one filter kernel. The kernel record carries the slot's fields: `cutoff` is the
// frequency position on the cutoffPosition scale and `coefficientsDirty` the dirty flag.
using FilterSlot = FilterKernel;

// Binds the slot to the kernel of (type, slope, stereo), clears the kernel's state and stores the settings
// with the dirty flag set. An unsupported pair leaves a slot whose functions do nothing.
void initFilterSlot (FilterSlot& slot, std::int32_t type, std::int32_t slope, bool stereo, float frequency,
                     float resonance, float gain);

// Recomputes the coefficients when dirty (clearing the flag).
inline void refreshFilterSlot (FilterSlot& slot)
{
    if (slot.coefficientsDirty != 0)
    {
        slot.coefficientsDirty = 0;
        slot.updateCoefficients (&slot);
    }
}

// Refreshes the slot, then filters 64 samples (mono) or 64 interleaved frames (stereo) in place.
inline void runFilterSlot (FilterSlot& slot, float* block)
{
    refreshFilterSlot (slot);
    slot.processBlock (&slot, block);
}

inline void setSlotFrequency (FilterSlot& slot, float position)
{
    slot.cutoff = position;
    slot.coefficientsDirty = 1;
}

inline void setSlotResonance (FilterSlot& slot, float resonance)
{
    slot.resonance = resonance;
    slot.coefficientsDirty = 1;
}

// Position of a frequency in Hz on the logarithmic scale from 0.04 Hz (0) to 44100 Hz (1):
// ln(25 f) / ln(1102500), in single precision.
float cutoffPosition (float hertz);
