/*
 * Turns the JSON text of component definitions into records. The entry function loads the text,
 * notes the file's folder and hands one reader down through nested load functions: definitions,
 * custom component, then its actions and children, then their handle remapping and bounds. That
 * reader is shared and positioned by its callbacks, so a load must run while the reader stands in
 * the object it expects. Each load checks a version first, and in several of them the version
 * decides which later members are read.
 */
#include "ui/pages/ComponentDefinitions.h"

#include "locations/ContentFolders.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/pages/JsonReader.h"
#include "ui/pages/PageExceptions.h"

namespace
{
// Serves both background states, which share one layout, and writes straight into the caller's
// fields.
void loadImageAndColour (JsonReader& reader, juce::Colour& colour, juce::String& image)
{
    checkVersionIsOne (reader.readVersion ("version"));
    colour = reader.readColour ("colour");
    image = reader.readFileName ("image");
}

// A version-1 file names its imports relative to the pages folder's "Program Edit/Plugin"; they are
// rewritten relative to the file's own folder.
juce::String rewrittenVersionOneImport (const juce::String& path, const juce::File& baseFolder)
{
    // With the file in "Program Edit/Main" of the pages folder, "A.json" becomes
    // "../Plugin/A.json". The last step turns the backslashes of a Windows path into forward
    // slashes, so the result is the same on every platform.
    return getPagesFolder()
        .getChildFile ("Program Edit/Plugin")
        .getChildFile (path)
        .getRelativePathFrom (baseFolder)
        .replaceCharacter ('\\', '/');
}
} // namespace

ComponentDefinitions readComponentDefinitionsFile (const juce::File& path)
{
    const auto text = JsonReader::readFileText (path, [] { throw ComponentDefinitionsDataException(); });

    ComponentDefinitions definitions;
    // Must be set before the load below, which needs it to rewrite version-1 imports.
    definitions.baseFolder = path.getParentDirectory();

    JsonReader reader (text);
    reader.readObject ("componentDefinitions", [&] { load (reader, definitions); });
    return definitions;
}

void load (JsonReader& reader, ComponentDefinitions& definitions)
{
    const auto version = reader.readVersion ("version");
    checkVersionAtMost (version, 2);

    // Lists are emptied first so that reading into a used record replaces its contents. The base
    // folder is left alone because it is an input here.
    definitions.importFiles.clear();
    reader.readArray ("importFiles", [&] { definitions.importFiles.push_back (reader.readFileNameElement()); });
    definitions.localComponentDefinitions.clear();

    reader.readMap ("localComponentDefinitions",
                    [&] (const juce::String& name)
                    {
                        CustomComponentDefinition definition;
                        reader.readObject ("value", [&] { load (reader, definition); });
                        // emplace keeps the first definition of a repeated name; the later one is
                        // still read in full and then dropped.
                        definitions.localComponentDefinitions.emplace (name, std::move (definition));
                    });

    // Version-2 paths stay exactly as written in the file.
    if (version == 1)
        for (auto& path : definitions.importFiles)
            path = rewrittenVersionOneImport (path, definitions.baseFolder);
}

void load (JsonReader& reader, CustomComponentDefinition& definition)
{
    const auto version = reader.readVersion ("version");
    checkVersionAtMost (version, 2);

    definition.actions.clear();
    reader.readArray ("actions",
                      [&]
                      {
                          ComponentAction action;
                          reader.readObjectElement ([&] { load (reader, action); });
                          definition.actions.push_back (std::move (action));
                      });

    definition.ignoreMousePresses = reader.readFlag ("ignoreMousePresses");
    // Version 1 has no such member, so it is not asked for and the flag is reset to false.
    definition.disableCoarseDataWheel = version > 1 ? reader.readFlag ("disableCoarseDataWheel") : false;

    reader.readObject (
        "backgroundData",
        [&]
        {
            checkVersionIsOne (reader.readVersion ("version"));
            auto& background = definition.background;
            reader.readObject ("focussed", [&]
                               { loadImageAndColour (reader, background.focussedColour, background.focussedImage); });
            reader.readObject ("unfocussed", [&]
                               { loadImageAndColour (reader, background.unfocussedColour, background.unfocussedImage); });
        });

    definition.components.clear();
    reader.readArray ("componentsData",
                      [&]
                      {
                          ComponentDefinition component;
                          reader.readObjectElement ([&] { load (reader, component); });
                          definition.components.push_back (std::move (component));
                      });
}

void load (JsonReader& reader, ComponentDefinition& definition)
{
    // The version only decides where the handle remapping is found; component data and bounds are
    // read alike for both.
    const auto version = reader.readVersion ("version");
    checkVersionAtMost (version, 2);

    reader.readObject ("componentData",
                       [&]
                       {
                           checkVersionIsOne (reader.readVersion ("version"));
                           const auto name = reader.readText ("name");
                           const auto type = reader.readText ("type");
                           readComponentData (reader, name, type, definition.data);
                       });

    // Both branches start from an empty remapping, so nothing of an earlier read survives.
    definition.handleRemapping = {};

    // Version 1 keeps the remapping members directly in the component's own object, so the load is
    // called without entering a nested one. Wrapping it in readObject would break old files.
    if (version == 1)
        load (reader, definition.handleRemapping);
    else
        reader.readObject ("handle remapping", [&] { load (reader, definition.handleRemapping); });

    reader.readObject ("bounds", [&] { load (reader, definition.bounds); });
}

void load (JsonReader& reader, ComponentAction& action)
{
    const auto version = reader.readVersion ("version");
    checkVersionAtMost (version, 2);

    action.onAction = (int) reader.readEnum<CustomComponentData::Actions> ("onAction");
    action.handler = reader.readText ("handler");
    action.handleName = reader.readText ("handleName");
    action.additionalData = reader.readText ("additionalData");
    // Stays empty for version 1, where an action has no remapping of its own.
    action.handleRemapping = {};

    if (version != 1)
        reader.readObject ("handle remapping", [&] { load (reader, action.handleRemapping); });
}

// Unlike a custom component's action, this one carries no remapping; the factory applies that of
// the whole component.
void load (JsonReader& reader, TouchOverlayAction& action)
{
    checkVersionIsOne (reader.readVersion ("version"));
    action.onAction = (int) reader.readEnum<TouchOverlayData::Actions> ("onAction");
    action.handler = reader.readText ("handler");
    action.handleName = reader.readText ("handleName");
    action.additionalData = reader.readText ("additionalData");
}

// Splits the entries by value: "A" with "B" goes into the map as A to B, while "C" with "*" puts
// only the key C into the patterns.
void load (JsonReader& reader, HandleRemapping& remapping)
{
    checkVersionIsOne (reader.readVersion ("version"));

    remapping = {};
    // Covers both containers. Without it, a key given first with "B" and again with "*" would end
    // up in the map and in the patterns.
    std::vector<juce::String> seen;

    reader.readMap ("map",
                    [&] (const juce::String& key)
                    {
                        // Read before the duplicate test, so a repeated entry with a bad value
                        // still fails.
                        const auto value = reader.readText ("value");

                        // A key that repeats keeps its first entry.
                        if (std::find (seen.begin(), seen.end(), key) != seen.end())
                            return;

                        seen.push_back (key);

                        if (value == "*")
                            remapping.patterns.insert (key);
                        else
                            remapping.map.emplace (key, value);
                    });
}

void load (JsonReader& reader, BoundsData& bounds)
{
    const auto version = reader.readVersion ("version");
    checkVersionAtMost (version, 2);

    bounds.acceptsHWFocus = reader.readEnum<BoundsData::AcceptsFocus> ("acceptsHWFocus");
    bounds.showWhenDataModelInvalid = reader.readEnum<BoundsData::WhenDataModelInvalid> ("showWhenDataModelInvalid");
    bounds.whenVisible = reader.readEnum<BoundsData::WhenVisible> ("whenVisible");
    // Selects which of the two layouts is read next; the field of the other one keeps whatever the
    // record held.
    bounds.boundsType = reader.readEnum<BoundsData::BoundsType> ("boundsType");

    if (bounds.boundsType == BoundsData::Relative)
    {
        bounds.relativeBounds = reader.readText ("relativeBounds");

        // The check returns a description of the problem, or an empty text when the expression is
        // acceptable. Refusing here stops a bad expression before any component is built from it.
        if (const auto problem = relativeBoundsProblem (bounds.relativeBounds); problem.isNotEmpty())
            throw PageDataException ("Component layout refused: " + problem.toStdString());
    }
    else
        bounds.bounds = reader.readRectangle ("bounds");

    if (version == 1)
        bounds.additionalInvalidatingHandles.clear();
    else
        bounds.additionalInvalidatingHandles = reader.readTextList ("additionalInvalidatingHandles");
}

void load (JsonReader& reader, FontData& font)
{
    checkVersionIsOne (reader.readVersion ("version"));
    font.name = reader.readText ("name");
    font.style = Fonts::styleFromName (reader.readText ("style"));
    font.height = reader.readNumber ("height");
}

void load (JsonReader& reader, TextStyleData& style)
{
    checkVersionIsOne (reader.readVersion ("version"));
    reader.readObject ("font", [&] { load (reader, style.font); });
    style.colour = reader.readColour ("colour");
    style.justification = reader.readJustification ("justification");
    style.textCase = reader.readEnum<TextStyleData::Case> ("case");
}
