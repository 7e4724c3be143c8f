#pragma once

#include <string_view>

namespace vantor::platform
{
// Writes the text to standard error as one whole line (a line feed is added when missing) with a single
// write call, so lines from different threads never interleave. Never call it on the audio thread.
void debugOutput (std::string_view text) noexcept;
} // namespace vantor::platform
