#pragma once

#include "shell/SynthWrapperMorrow.h"

// The processor a host holds: the string-ensemble instrument over the Morrow engine, in its wrapper.
using VantorProcessor = SynthWrapperMorrow;
