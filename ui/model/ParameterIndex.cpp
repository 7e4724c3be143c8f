/*
 * Hashes an index from the same three fields that equality compares, so equal indices hash alike.
 */
#include "ui/model/ParameterIndex.h"

#include <cstdint>

namespace
{
// The 64-bit hash_combine step: h = (h ^ mix (v)) * m + 0xe6546b64.
std::uint64_t combine64 (std::uint64_t h, std::uint64_t v) noexcept
{
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ull;
    auto k = v * m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
    return h + 0xe6546b64;
}
} // namespace

std::size_t std::hash<ParameterIndex>::operator() (const ParameterIndex& index) const noexcept
{
    // The 32-bit unsigned casts prevent sign extension, so -1 enters as 4294967295.
    const auto inner = combine64 (combine64 (0, (std::uint32_t) index.tab), (std::uint32_t) index.subTab);
    return (std::size_t) combine64 (combine64 (0, inner), (std::uint32_t) index.slot);
}
