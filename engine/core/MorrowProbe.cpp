/*
 * Gives the probe's callers one voice slot, clamping any index to the slots.
 */
#include "engine/core/MorrowProbe.h"

#include "engine/voices/MorrowVoice.h"

#include <algorithm>

const MorrowVoice& MorrowProbe::voice (int index) const noexcept
{
    return engine.voices[static_cast<std::size_t> (std::clamp (index, 0, Morrow::voiceCount - 1))];
}
