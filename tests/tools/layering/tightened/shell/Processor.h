#pragma once

// The shell meets the UI through the editor, the pages and the model, never a widget directly.
#include "engine/core/Morrow.h"
#include "ui/widgets/Fader.h"
