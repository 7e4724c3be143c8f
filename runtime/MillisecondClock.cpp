/*
 * Hands out one shared, stateless clock through the abstract interface.
 */
#include "runtime/MillisecondClock.h"

#include <juce_core/juce_core.h>

namespace
{
class SystemMillisecondClock final : public MillisecondClock
{
public:
    std::uint32_t now() const noexcept override { return juce::Time::getMillisecondCounter(); }
};
} // namespace

const MillisecondClock& MillisecondClock::system() noexcept
{
    // Built on the first call, once even when threads race here.
    static const SystemMillisecondClock clock;
    return clock;
}
