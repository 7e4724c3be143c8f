#pragma once

// A voice reaching up into the engine's façade: engine/core is a layer of its own above the voices.
#include "engine/core/Morrow.h"

inline int voicesOf (const Morrow& engine)
{
    return engine.voices;
}
