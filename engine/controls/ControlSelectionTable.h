#pragma once

#include <span>

// The parts a selector code picks in one variant of the program-type-7 selection table (variants 0-3, 6
// and 7, codes 1-15). Unknown variants and codes pick nothing.
std::span<const int> controlSelection (int variant, int code) noexcept;
