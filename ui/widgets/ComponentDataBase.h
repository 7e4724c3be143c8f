#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class AssetMap;

// Base of every component record: the component's name, the assets it names and the handle names
// (element paths before remapping) its widget binds, in the order the widget expects them.
struct ComponentDataBase
{
    explicit ComponentDataBase (juce::String defaultName) : name (std::move (defaultName)) {}
    ComponentDataBase (const ComponentDataBase&) = default;
    ComponentDataBase (ComponentDataBase&&) = default;
    ComponentDataBase& operator= (const ComponentDataBase&) = default;
    ComponentDataBase& operator= (ComponentDataBase&&) = default;
    virtual ~ComponentDataBase() = default;

    // Registers every image and film strip the record names, relative to `folder`.
    virtual void registerAssets (AssetMap& assets, const juce::File& folder) const;

    virtual std::vector<juce::String> elementNames() const = 0;

    bool operator== (const ComponentDataBase&) const = default;

    juce::String name;
};
