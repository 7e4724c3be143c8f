#pragma once

// Marks the branch it stands in as one a block almost never takes: a set-up after a change, a reset after bad
// input, a first block. GCC lays out a branch that leads to a cold call apart from the function's hot code
// (in a `.cold` part of its own, among the rarely run code), so the cache lines a block fetches hold the code
// it runs and little else. `[[unlikely]]` alone only reorders the branch within the hot code. The call does
// nothing; it costs a call instruction on the rare path only.
namespace rare_path
{
[[gnu::cold, gnu::noinline]] inline void taken() noexcept
{
    asm volatile("");
}
} // namespace rare_path
