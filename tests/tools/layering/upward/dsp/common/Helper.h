#pragma once

// A helper below the engine that reaches up into it: the layering check must refuse this include.
#include "engine/Engine.h"

inline int partsOf (const Engine& engine)
{
    return engine.parts;
}
