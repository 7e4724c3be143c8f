#pragma once

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/MorFX.h"

#include <cstddef>

// Texts shared by the dynamics, filter, drive, amp and stereo effects.

// Names parameter `index` from a table of `count` names: -1 gives the effect's own name, a null or missing
// entry the base name of the parameter's kind.
inline void nameFromTable (const MorFX& effect, int index, char* text, std::size_t capacity, const char* effectName,
                           const char* const* names, int count)
{
    if (index == -1)
        copyText (text, capacity, effectName);
    else if (index >= 0 && index < count && names[index] != nullptr)
        copyText (text, capacity, names[index]);
    else
        effect.MorFX::getParameterName (index, text, capacity);
}

// "%+.1f dB" of a level in decibels.
inline void writeSignedDecibels (char* text, std::size_t capacity, double decibels)
{
    writeText (text, capacity, "%+.1f dB", decibels);
}

// "%.0f %%" of 100 times a value.
inline void writePercent (char* text, std::size_t capacity, double value)
{
    writeText (text, capacity, "%.0f %%", 100.0 * value);
}

// A recursive detector state that a non-finite value (or one past any signal's reach) has taken over is
// restarted from rest; everything else is kept.
inline float recoveredState (float state, float rest = 0.0f) noexcept
{
    return state > -1.0e6f && state < 1.0e6f ? state : rest;
}
