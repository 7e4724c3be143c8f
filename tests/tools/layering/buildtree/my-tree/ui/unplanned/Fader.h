#pragma once

// Generated into a build tree: the check skips the whole tree, however it is named.
#include "engine/Engine.h"
