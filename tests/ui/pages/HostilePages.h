#pragma once

#include "generators/images/PageJson.h"
#include "ui/pages/PageData.h"

#include <string>

// Page data a user could write into a skin folder to hurt the host, generated small.
namespace vantor::test::hostile
{
// A page of one tab (0, 0) named "Main" that builds the definition "Main".
inline PageData pageWith (CustomComponentDefinitionMap definitions, juce::Rectangle<int> size = { 0, 0, 400, 300 },
                          float tabScale = 1.0f)
{
    PageData page;
    page.componentDefinitions.localComponentDefinitions = std::move (definitions);
    page.tabs[{ 0, 0 }] = PageTab { "Main", size, {}, "Main", tabScale };
    return page;
}

inline ComponentDefinition placed (ComponentData data, BoundsData bounds = {})
{
    ComponentDefinition definition;
    definition.data = std::move (data);
    definition.bounds = std::move (bounds);
    return definition;
}

// "Main" holds Level0; every Level<i> holds two Level<i + 1>, and the last level is empty: the page builds
// 2^(levels + 1) components from a file of a few kilobytes.
inline CustomComponentDefinitionMap doublingDefinitions (int levels)
{
    CustomComponentDefinitionMap definitions;
    definitions["Main"].components.push_back (placed (CustomComponentData ("Level0")));

    for (int i = 0; i < levels; ++i)
    {
        const auto below = "Level" + juce::String (i + 1);
        auto& level = definitions["Level" + juce::String (i)];
        level.components = { placed (CustomComponentData (below)), placed (CustomComponentData (below)) };
    }

    definitions["Level" + juce::String (levels)] = {};
    return definitions;
}

// "Main" holds one focus component laid out by the relative bounds `text`.
inline CustomComponentDefinitionMap relativeLayout (const juce::String& text)
{
    BoundsData bounds;
    bounds.boundsType = BoundsData::Relative;
    bounds.relativeBounds = text;

    CustomComponentDefinitionMap definitions;
    definitions["Main"].components.push_back (placed (TouchConnectableFocusComponentData(), bounds));
    return definitions;
}

// "((( ... 1 ... ))), 0, 10, 10" with `depth` parentheses around the first coordinate.
inline juce::String nestedParentheses (int depth)
{
    return juce::String (std::string ((std::size_t) depth, '(') + "1" + std::string ((std::size_t) depth, ')'))
           + ", 0, 10, 10";
}

// "1+1+ ... +1, 0, 10, 10" with `terms` terms in the first coordinate.
inline juce::String longSum (int terms)
{
    std::string sum = "1";
    for (int i = 1; i < terms; ++i)
        sum += "+1";
    return juce::String (sum) + ", 0, 10, 10";
}
} // namespace vantor::test::hostile
