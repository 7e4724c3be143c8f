#pragma once

// The engine reaching into the effect-module catalogue, which serves the tools only.
#include "dsp/modules/Catalogue.h"
