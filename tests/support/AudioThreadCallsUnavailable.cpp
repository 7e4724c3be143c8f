// The stand-in of the counting replacements in a sanitizer build, whose own replacements of the C
// library's functions they cannot coexist with: scopes count nothing, and the tests that need the counts
// ask audioThreadCallsAreCounted() first.
#include "tests/support/AudioThreadCalls.h"

namespace vantor::test
{
std::string AudioThreadCallCounts::describe() const
{
    return "nothing counted (a sanitizer build)";
}

CountedScope::CountedScope (AudioThreadCallCounts&, CountedCallers) noexcept {}

CountedScope::~CountedScope() = default;

bool audioThreadCallsAreCounted() noexcept
{
    return false;
}
} // namespace vantor::test
