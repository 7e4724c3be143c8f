#pragma once

// Asks for the cache line that holds `address`, ahead of a read or write. A hint never faults and changes no
// result. It is an instruction the compiler must keep: GCC deletes a loop whose only work is
// __builtin_prefetch when the loop's trip count is not a constant (the loop has no effect it must preserve),
// and the hints for a stretch computed at run time would vanish from the build.
namespace cache_line_hint
{
inline void ask (const void* address) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch (address);
#endif
}
} // namespace cache_line_hint
