#pragma once

#include "ui/widgets/touch/TouchTarget.h"

// A widget that owns several touch targets (one per part) and can name the outermost ones, for whoever
// lays out or steps between targets.
class TouchMultiTargettable
{
public:
    virtual ~TouchMultiTargettable() = default;

    virtual TouchTarget* getLeftmostTouchTarget() = 0;
    virtual TouchTarget* getTopmostTouchTarget() = 0;
};
