#pragma once

#include <cstdint>

// The engine's per-thread pseudo-random generator: a 23-bit multiplicative generator (x * 48271, low 23
// bits) seeded once per thread from the system random device. Each thread draws its own sequence.

// Next state of the calling thread's generator, 0..8388607, as a float.
float nextRandom();

// nextRandom scaled to [-1, 1) and [0, 1).
float randomBipolar();
float randomUnipolar();

// Seeds the calling thread's generator. The seed is forced odd so that it can never reach the fixed
// point 0 (an even state whose low 23 bits are zero would stay zero forever).
void seedRandom (std::uint32_t seed);
