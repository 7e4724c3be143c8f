#pragma once

#include "dsp/common/ParameterGlide.h"

// The master level as the output hears it: a new target is reached in a straight line within a fixed
// glide time (short enough that a host's level automation acts at once, long enough not to click), rounded
// to whole frames, and held exactly from then on. Audio side only.
class LevelGlide : public ParameterGlide
{
public:
    static constexpr float glideSeconds = 0.01f;

    LevelGlide() noexcept { setSampleRate (44100.0f); }

    void setSampleRate (float sampleRate) noexcept { setLength (static_cast<int> (sampleRate * glideSeconds + 0.5f)); }
};
