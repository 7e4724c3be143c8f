#pragma once

#include <cstddef>

// Note text: "C3" for 60, "C-2" for 0, "G8" for 127, "OFF" above 127; with namesOnly the name alone
// ("G#" for 128). Shared by the engine and the insert effects.
void formatNoteName (char* buffer, std::size_t capacity, int note, bool namesOnly);

template <std::size_t N>
void formatNoteName (char (&buffer)[N], int note, bool namesOnly)
{
    formatNoteName (buffer, N, note, namesOnly);
}
