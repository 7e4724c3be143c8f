#pragma once

#include <cstddef>
#include <optional>

// The height-to-point factor of a TrueType file: units per em over the ascender and descender of its
// horizontal header, the span that text is laid out in. Nothing when the file's tables are missing or
// damaged.
std::optional<float> trueTypeHeightToPoints (const void* data, std::size_t size);
