#include "shell/HostHandOver.h"

namespace
{
thread_local int handOversUnderWay = 0;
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
