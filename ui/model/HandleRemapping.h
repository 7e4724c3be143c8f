#pragma once

#include "ui/model/DataModel.h"

#include <unordered_map>
#include <unordered_set>

// The renaming of handle names (element paths) that a component definition applies to the components it
// places. A pattern holds "*" as a wildcard; map keys are whole names or what a wildcard stands for.
struct HandleRemapping
{
    std::unordered_set<juce::String> patterns;
    std::unordered_map<juce::String, juce::String> map;

    // The name to resolve instead of `name` (possibly `name` itself). The first pattern, in the set's
    // order, whose fixed part the name contains and whose key is mapped wins; then the whole name.
    juce::String remap (const juce::String& name) const;

    // The remapping of a definition nested inside `parent` whose own remapping is `own`: own names are
    // resolved through the parent's renaming.
    static HandleRemapping combine (const HandleRemapping& parent, const HandleRemapping& own);
};

// A data model that remaps every path before asking the model below it.
class RemappingDataModelView : public NumericDataModel<juce::String>
{
public:
    RemappingDataModelView (NumericDataModel<juce::String>* underlying, HandleRemapping remapping)
        : underlying (underlying), remapping (std::move (remapping))
    {
    }

    ElementPtr getElement (const juce::String& path) override;

private:
    NumericDataModel<juce::String>* underlying;
    HandleRemapping remapping;
};
