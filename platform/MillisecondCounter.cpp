/*
 * Forwards to JUCE's counter, keeping JUCE out of the header.
 */
#include "platform/MillisecondCounter.h"

#include <juce_core/juce_core.h>

namespace vantor::platform
{
std::uint32_t millisecondCounter() noexcept
{
    return juce::Time::getMillisecondCounter();
}
} // namespace vantor::platform
