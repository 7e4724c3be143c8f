#pragma once

// A new folder inside the engine: it may include what the engine may include.
#include "dsp/common/Helper.h"
#include "engine/voices/Other.h"

#include <vector>

inline int voiceCount()
{
    return twice (otherVoices());
}
