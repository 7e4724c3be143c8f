#pragma once

#include "platform/UnforkedPages.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Makes `buffer` hold `size` silent samples: allocated anew when its size changes, cleared in place otherwise
// (a new rate that keeps an effect's buffer sizes allocates nothing). True when it was allocated.
inline bool makeSilent (vantor::platform::UnforkedVector<float>& buffer, std::size_t size)
{
    if (buffer.size() != size)
    {
        buffer.assign (size, 0.0f);
        return true;
    }
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    return false;
}

// As above, but a buffer that keeps its size and is known to be silent already is left as it is.
inline bool makeSilent (vantor::platform::UnforkedVector<float>& buffer, std::size_t size, bool alreadySilent)
{
    if (alreadySilent && buffer.size() == size)
        return false;
    return makeSilent (buffer, size);
}
