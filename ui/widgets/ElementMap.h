#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <unordered_map>
#include <vector>

// The elements of one component, resolved by the page builder from its record's handle names (after
// handle remapping): by name, in the order of the names, and those of the layout's additional
// invalidating handles.
struct ElementMap
{
    std::unordered_map<juce::String, ElementPtr> elements;
    std::vector<ElementPtr> handleElements;
    std::vector<ElementPtr> invalidatingElements;

    // The element resolved for that handle name; empty when the name is absent.
    ElementPtr find (const juce::String& handleName) const;
};
