#pragma once

#include "shell/MorrowVantor.h"
#include "shell/PluginWrapperBase.h"

// The processor a host holds: the string-ensemble instrument over the Morrow engine, in its wrapper.
using VantorProcessor = SynthWrapperMorrow<MorrowVantor>;
