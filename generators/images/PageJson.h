#pragma once

#include "ui/pages/PageData.h"

// Writes page records as the JSON the readers take, each record at the newest version it has. Build and
// test tooling only: the page generator writes the shipped page with it, tests write fixtures; the
// plug-in itself never writes page files.
namespace PageJson
{
juce::var toJson (const BoundsData& bounds);
juce::var toJson (const TextStyleData& style);
juce::var toJson (const HandleRemapping& remapping);
juce::var toJson (const ComponentDefinition& definition);
juce::var toJson (const CustomComponentDefinition& definition);
juce::var toJson (const ComponentDefinitions& definitions);

// The "data" object of a component record.
juce::var dataToJson (const ComponentData& data);

// A component-definitions file: {"componentDefinitions": ...}.
juce::String definitionsFileText (const ComponentDefinitions& definitions);

// A page-data file of version-3 tabs: {"pageData": ...}.
juce::String pageDataFileText (const PageData& page);

// A small JSON object builder.
class JsonObject
{
public:
    JsonObject& set (const juce::Identifier& key, const juce::var& value)
    {
        object->setProperty (key, value);
        return *this;
    }

    JsonObject& remove (const juce::Identifier& key)
    {
        object->removeProperty (key);
        return *this;
    }

    operator juce::var() const { return juce::var (object.get()); }

private:
    juce::DynamicObject::Ptr object { new juce::DynamicObject() };
};

juce::String justificationText (int flags);
juce::String rectangleText (juce::Rectangle<float> r);
} // namespace PageJson
