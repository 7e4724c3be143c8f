#pragma once

// Constants the effects' laws share.
inline constexpr float twoPi = 6.2831855f; // 2 pi in single precision
// A unit value shown as a percentage.
inline constexpr float percentPerUnit = 100.0f;
// Added to a signal that enters a recursion, which keeps the recursion out of the denormal range.
inline constexpr float antiDenormal = 1.0e-8f;
