#include "engine/core/GlobalLfoTable.h"

#include "engine/core/GlobalLfoMode.h"
#include "engine/core/GlobalParameters.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cstddef>

void GlobalLfoTable::prepare (int maxBlockSize)
{
    size = maxBlockSize / 16 + 4;
    table = std::make_unique<float[]> (static_cast<std::size_t> (size));
    view.values = table.get();
    view.size = size;
}

void GlobalLfoTable::fill (int n, const float (&rates)[2]) noexcept
{
    // The frames since the last step carry over from one sub-block to the next. Entry 0 holds the values
    // that stand at the sub-block's start, each further entry the values after the next step inside it; a
    // voice's k-th control tick in the sub-block reads entry k, and the entries after the last step repeat
    // it, so that a voice never reads a value of another sub-block.
    const int pairs = size / 2;
    if (pairs < 1 || n <= 0)
        return;
    constexpr int framesPerStep = MorrowVoice::ticksPerUpdate;
    auto store = [this] (int pair)
    {
        table[static_cast<std::size_t> (2 * pair)] = lfo[0].value;
        table[static_cast<std::size_t> (2 * pair + 1)] = lfo[1].value;
    };
    int pair = 0;
    store (pair);
    for (int at = framesPerStep - framesSinceStep; at <= n; at += framesPerStep)
    {
        lfo[0].advance (rates[0]);
        lfo[1].advance (rates[1]);
        if (pair + 1 < pairs)
            store (++pair);
    }
    framesSinceStep = (framesSinceStep + n) % framesPerStep;

    // Room for the control ticks a voice may have in n frames, and one more.
    const int needed = std::min (pairs, n / framesPerStep + 2);
    while (pair + 1 < needed)
        store (++pair);
}

void GlobalLfoTable::fill (int n, double bpm, const GlobalParameters& params) noexcept
{
    float rates[2];
    for (int l = 0; l < 2; ++l)
        rates[l] = followsTempo (params.lfoMode (l)) ? static_cast<float> (bpm) * params.lfoPhaseRate (l)
                                                     : params.lfoFreeRate (l);
    fill (n, rates);
}
