/*
 * Two parallel tables give each tempo division's length and its reciprocal rate under one index,
 * so entries must change in pairs: index 8 holds 2/3 and 1.5. Index 0 repeats index 9.
 */
#include "catalogue/modules/EffectModule.h"

constexpr float tempoDivisionLengths[16] = { 1.0f,         1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f,
                                             1.0f / 12.0f, 1.0f / 8.0f,  1.0f / 4.0f,  1.0f / 2.0f,
                                             2.0f / 3.0f,  1.0f,         4.0f / 3.0f,  2.0f,
                                             8.0f / 3.0f,  4.0f,         16.0f / 3.0f, 8.0f };

constexpr float tempoDivisionRates[16] = { 1.0f, 32.0f, 24.0f, 16.0f, 12.0f,  8.0f,  4.0f,    2.0f,
                                           1.5f, 1.0f,  0.75f, 0.5f,  0.375f, 0.25f, 0.1875f, 0.125f };
