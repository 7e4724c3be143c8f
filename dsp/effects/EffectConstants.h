#pragma once

// Constants the effects' laws share.
inline constexpr float twoPi = 6.2831855f; // 2 pi in single precision
