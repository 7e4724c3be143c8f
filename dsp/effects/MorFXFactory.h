#pragma once

#include "dsp/effects/MorFX.h"

#include <cstddef>

// Makes the insert effect of an effect id, or writes its display name.
// With a name buffer: writes the display name of a known id and returns null (nothing is made).
// Without one: returns a new effect (owned by the caller) carrying `tag`, the engine's program type.
// Unknown ids give null in both modes.
MorFX* createMorFX (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag);

inline MorFX* createMorFX (unsigned int id, std::nullptr_t, int tag)
{
    return createMorFX (id, nullptr, 0, tag);
}

template <std::size_t N>
MorFX* createMorFX (unsigned int id, char (&nameOut)[N], int tag)
{
    return createMorFX (id, nameOut, N, tag);
}
