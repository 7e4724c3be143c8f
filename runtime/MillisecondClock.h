#pragma once

#include <cstdint>

// A 32-bit millisecond counter that wraps; the system one is JUCE's millisecond counter. Tests inject
// their own.
class MillisecondClock
{
public:
    virtual ~MillisecondClock() = default;
    virtual std::uint32_t now() const noexcept = 0;

    static const MillisecondClock& system() noexcept;
};
