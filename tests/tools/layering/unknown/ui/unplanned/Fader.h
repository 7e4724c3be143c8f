#pragma once

// A folder that no layer row covers yet: the check must ask for a row instead of passing it.
#include "engine/Engine.h"
