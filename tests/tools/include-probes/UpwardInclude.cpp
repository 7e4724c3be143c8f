// Compiled with the include roots of the lowest DSP library only: the engine header above it must not be found.
#include "dsp/common/Random.h"
#include "engine/core/Morrow.h"
