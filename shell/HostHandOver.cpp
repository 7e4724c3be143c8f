/*
 * Keeps two counters per thread, which scope objects raise when built and lower when destroyed;
 * each query tells whether the calling thread's own counter is above zero.
 */
#include "shell/HostHandOver.h"

namespace
{
thread_local int handOversUnderWay = 0;
thread_local int callsHoldingAudio = 0;
} // namespace

// With marks false the pointer stays null, so the destructor lowers nothing either.
ScopedThreadMark::ScopedThreadMark (int& scopes, bool marks) noexcept : counted (marks ? &scopes : nullptr)
{
    if (counted != nullptr)
        ++*counted;
}

ScopedThreadMark::~ScopedThreadMark()
{
    if (counted != nullptr)
        --*counted;
}

bool hostHandsOverProgramOrChunk() noexcept
{
    return handOversUnderWay > 0;
}

ScopedHostHandOver::ScopedHostHandOver (bool handsOver) noexcept : ScopedThreadMark (handOversUnderWay, handsOver) {}

bool hostHoldsAudioThroughCall() noexcept
{
    return callsHoldingAudio > 0;
}

ScopedHostHoldsAudio::ScopedHostHoldsAudio (bool holds) noexcept : ScopedThreadMark (callsHoldingAudio, holds) {}
