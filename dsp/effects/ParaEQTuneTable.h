#pragma once

// Frequency coefficients of the parametric equaliser's band sections: rows step the band width (rows 0
// to 4 for boosts, 3 to 7 for cuts), columns step the frequency in units of a twentieth of the rate.
inline constexpr int paraEqTuneRows = 8;
inline constexpr int paraEqTuneColumns = 10;

inline constexpr float paraEqTuneTable[paraEqTuneRows][paraEqTuneColumns] = {
    { 0.0f, 0.312f, 0.609f, 0.892f, 1.151f, 1.388f, 1.583f, 1.73f, 1.849f, 1.849f },
    { 0.0f, 0.31f, 0.603f, 0.885f, 1.132f, 1.355f, 1.545f, 1.686f, 1.795f, 1.795f },
    { 0.0f, 0.308f, 0.591f, 0.86f, 1.092f, 1.301f, 1.472f, 1.597f, 1.691f, 1.691f },
    { 0.0f, 0.3f, 0.568f, 0.817f, 1.016f, 1.192f, 1.327f, 1.426f, 1.508f, 1.508f },
    { 0.0f, 0.292f, 0.527f, 0.727f, 0.878f, 1.003f, 1.095f, 1.158f, 1.201f, 1.201f },
    { 0.0f, 0.269f, 0.455f, 0.587f, 0.672f, 0.734f, 0.772f, 0.8f, 0.81f, 0.81f },
    { 0.0f, 0.23f, 0.343f, 0.402f, 0.433f, 0.45f, 0.459f, 0.465f, 0.46f, 0.46f },
    { 0.0f, 0.23f, 0.343f, 0.402f, 0.433f, 0.45f, 0.459f, 0.465f, 0.46f, 0.46f },
};
