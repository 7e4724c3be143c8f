#include "shell/HostHandOver.h"

namespace
{
thread_local int handOversUnderWay = 0;
thread_local int callsHoldingAudio = 0;
} // namespace

bool hostHandsOverProgramOrChunk() noexcept
{
    return handOversUnderWay > 0;
}

ScopedHostHandOver::ScopedHostHandOver (bool handsOver) noexcept : counted (handsOver)
{
    if (counted)
        ++handOversUnderWay;
}

ScopedHostHandOver::~ScopedHostHandOver()
{
    if (counted)
        --handOversUnderWay;
}

bool hostHoldsAudioThroughCall() noexcept
{
    return callsHoldingAudio > 0;
}

ScopedHostHoldsAudio::ScopedHostHoldsAudio (bool holds) noexcept : counted (holds)
{
    if (counted)
        ++callsHoldingAudio;
}

ScopedHostHoldsAudio::~ScopedHostHoldsAudio()
{
    if (counted)
        --callsHoldingAudio;
}
