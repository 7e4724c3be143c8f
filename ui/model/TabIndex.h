#pragma once

#include <cstddef>
#include <functional>

// A tab's key: tab number and sub-tab number; (-1, -1) by default.
struct TabIndex
{
    int tab = -1;
    int subTab = -1;

    bool operator== (const TabIndex&) const = default;
};
