#pragma once

#include "generators/images/PageJson.h"

#include "tests/support/TempFolder.h"
#include "ui/pages/PageData.h"

#include <gtest/gtest.h>

namespace vantor::test
{
using namespace PageJson;

// Writes page files into a fresh folder and reads them back.
struct PageFileFixture : ::testing::Test
{
    TempFolder folder;

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.file (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    ComponentDefinitions readDefinitions (const juce::String& text)
    {
        return readComponentDefinitionsFile (write ("defs.json", text));
    }

    PageData readPage (const juce::String& text, const juce::String& name = "page.json")
    {
        return readPageData (write (name, text));
    }

    // The message of whatever the read throws, or "no exception".
    template <typename Read>
    static std::string failureOf (Read&& read)
    {
        try
        {
            read();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }

        return "no exception";
    }

    // A definitions file with one definition "Main" holding one component of `type` with this "data".
    static juce::String oneComponentFile (const juce::String& type, const juce::var& data, const juce::String& name = "c")
    {
        ComponentDefinition component;
        auto json = toJson (component);
        json.getProperty ("componentData", {}).getDynamicObject()->setProperty ("type", type);
        json.getProperty ("componentData", {}).getDynamicObject()->setProperty ("name", name);
        json.getProperty ("componentData", {}).getDynamicObject()->setProperty ("data", data);

        CustomComponentDefinition main;
        auto mainJson = toJson (main);
        mainJson.getDynamicObject()->setProperty ("componentsData", juce::Array<juce::var> { json });

        ComponentDefinitions definitions;
        auto root = toJson (definitions);
        juce::Array<juce::var> entries { JsonObject().set ("key", "Main").set ("value", mainJson) };
        root.getDynamicObject()->setProperty ("localComponentDefinitions", entries);
        return juce::JSON::toString (JsonObject().set ("componentDefinitions", root));
    }

    // Reads a one-component file and returns its component.
    ComponentDefinition readOne (const juce::String& type, const juce::var& data)
    {
        const auto definitions = readDefinitions (oneComponentFile (type, data));
        return definitions.localComponentDefinitions.at ("Main").components.at (0);
    }
};

// A JSON object parsed from text (for writing test data compactly).
inline juce::var json (const char* text)
{
    return juce::JSON::parse (juce::String::fromUTF8 (text));
}
} // namespace vantor::test
