#pragma once

#include <cstdint>

// The converters of "Velmont" and "Darrowby": each sample is truncated to the sampler's resolution before
// the double-precision filters run.

// A level-dependent truncation: 14 bits below 8192/32767, 13 bits below 16384/32767, 12 bits above, each
// rounding down toward minus infinity on the 16-bit grid.
float velmontQuantise (float x);

// Plain truncation toward zero to 16 bits.
float darrowbyQuantise (float x);

// Test hook: the next `count` filter-bank allocations fail as on an exhausted heap.
void failSamplerBankAllocationsForTesting (std::int32_t count);
