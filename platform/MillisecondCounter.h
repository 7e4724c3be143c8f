#pragma once

#include <cstdint>

namespace vantor::platform
{
// A 32-bit millisecond counter that wraps around, for time stamps and elapsed-time tests.
std::uint32_t millisecondCounter() noexcept;
} // namespace vantor::platform
