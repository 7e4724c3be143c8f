#pragma once

#include "ui/widgets/ElementMap.h"

namespace vantor::test
{
// The element map of a widget bound to one element, under the name "Data", whose handle it also is.
inline ElementMap dataMapOf (ElementPtr element)
{
    ElementMap map;
    map.elements["Data"] = element;
    map.handleElements = { element };
    return map;
}
} // namespace vantor::test
