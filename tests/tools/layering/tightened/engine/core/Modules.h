#pragma once

// The engine reaching into the effect-module catalogue, which serves the tools only.
#include "catalogue/modules/Catalogue.h"
