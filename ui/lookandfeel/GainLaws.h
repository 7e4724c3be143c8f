#pragma once

// The two gain laws of faders and knobs, as single-precision constants:
//   quartic law: gain = quarticLawFullScaleGain * x^4 (+24 dB at full scale);
//   square law:  gain = squareLawFullScaleGain * x^2  (+6 dB at full scale).
// The values are those of std::pow (10.0f, 1.2f) and std::pow (10.0f, 0.3f) and their roots.
inline constexpr float quarticLawFullScaleGain = 15.8489332f; // 10^1.2
inline constexpr float quarticLawFourthRoot = 1.99526238f; // +6 dB
inline constexpr float quarticLawUnityPosition = 0.501187205f; // 1 / fourth root: unity gain
inline constexpr float squareLawFullScaleGain = 1.99526238f; // 10^0.3
inline constexpr float squareLawSquareRoot = 1.41253757f; // +3 dB
inline constexpr float squareLawUnityPosition = 0.707945764f; // 1 / square root: unity gain

// The gain at the top of a fader scale with headroom (+6 dB).
inline constexpr float maxFaderGain = squareLawFullScaleGain;
