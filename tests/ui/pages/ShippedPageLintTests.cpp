// Checks the instrument's page as the build installs it into the bundle.
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/ImageDecoding.h"
#include "ui/model/FixedElement.h"
#include "ui/pages/PageData.h"
#include "ui/pages/PathConfinement.h"
#include "ui/widgets/AssetMap.h"
#include "resources/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Must be an absolute path, as juce::File does not take relative ones. It is also the root that
// imports and images may not leave.
const juce::File skinFolder { juce::String::fromUTF8 (VANTOR_SKIN_FOLDER) };
// Valid parameter numbers run from 0 to 70. Adding a parameter means raising this, and the page
// then needs a primary control for it.
constexpr int numParameters = 71;

// A definition together with the folder of the file it came from, because its image names are
// resolved against that folder and not against the skin root.
struct Definition
{
    CustomComponentDefinition definition;
    juce::File folder;
};

// The page data and every definition it can reach, the first definition of a name winning.
struct ShippedPage
{
    PageData page;
    // Bindings and image records keep plain pointers to components in this map, so it must not
    // change after construction and must outlive them.
    std::map<juce::String, Definition, JuceStringCompareNaturalWithTieBreak> definitions;
    std::vector<juce::File> files; // every file read: the page first

    // The checks sit in add() because GoogleTest's ASSERT macros need a function returning void. A
    // failed one leaves only that add() call, and the test carries on with the definitions
    // gathered so far.
    ShippedPage()
    {
        const auto pageFile = skinFolder.getChildFile ("GUI-Popout.json");
        files.push_back (pageFile);
        page = readPageData (pageFile);
        add (page.componentDefinitions, 0);
    }

    void add (const ComponentDefinitions& d, int depth)
    {
        // Ends the recursion when files import each other in a circle. The page's own definitions
        // are at depth 0, so a chain of up to seven imports passes.
        ASSERT_LT (depth, 8) << "imports nest too deeply";

        // Local definitions go in before the imports are followed, and emplace() leaves an
        // existing name alone. A definition in the page therefore wins over an imported one of the
        // same name.
        for (const auto& [name, definition] : d.localComponentDefinitions)
            definitions.emplace (name, Definition { definition, d.baseFolder });

        for (const auto& import : d.importFiles)
        {
            // The name is relative to the importing file's folder, but the limit is the whole skin
            // folder. A file imported from two places is read and listed twice.
            const auto file = resolveConfined (skinFolder, d.baseFolder, import);
            ASSERT_TRUE (file.has_value()) << "import leaves the skin folder: " << import;
            files.push_back (*file);
            add (readComponentDefinitionsFile (*file), depth + 1);
        }
    }
};

// The case numbers are positions in the ComponentData variant. Inserting or reordering
// alternatives shifts them without a compile error, so this list has to be updated along with the
// variant.
bool isPrimaryControl (const ComponentData& data)
{
    switch (data.index())
    {
        case 0:
        case 1:
        case 3:
        case 6:
        case 8:
        case 9:
        case 13:
        case 19: return true;
        default: return false;
    }
}

// The parameter number a handle names, or -1.
int parameterOf (const juce::String& handle)
{
    // "Parameter " is ten characters long, so "Parameter 12" leaves "12" and gives 12, while
    // "Parameter 1a" and "None" give -1.
    if (! handle.startsWith ("Parameter ") || ! handle.substring (10).containsOnly ("0123456789"))
        return -1;

    return handle.substring (10).getIntValue();
}

struct Binding
{
    juce::String handle;
    // Not owned: points into the definitions of the ShippedPage the bindings were collected from.
    const ComponentDefinition* component;
    juce::String path;
};

// Every handle every component binds, remapped as the page builder remaps it.
void collectBindings (const ShippedPage& shipped, const juce::String& definitionName, const HandleRemapping& remapping,
                      const juce::String& path, int depth, std::vector<Binding>& out)
{
    // A definition that contains itself would otherwise recurse without end. The root is at depth
    // 0, so 16 nested levels are allowed.
    ASSERT_LT (depth, 16) << "definitions nest too deeply at " << path;
    const auto found = shipped.definitions.find (definitionName);
    ASSERT_NE (found, shipped.definitions.end()) << "no definition " << definitionName << " at " << path;

    for (const auto& component : found->second.definition.components)
    {
        // The remapping handed down from the enclosing components is combined with the component's
        // own. The result applies to this component's handles and is passed on to whatever is
        // nested in it.
        const auto effective = HandleRemapping::combine (remapping, component.handleRemapping);
        const auto& record = recordOf (component.data);
        const auto here = path + "/" + record.name;

        for (const auto& name : record.elementNames())
            out.push_back ({ effective.remap (name), &component, here });

        // A custom component's type is the name of another definition. One used in two places is
        // walked twice, each time with its own remapping and path, so its handles can lead to
        // different parameters.
        if (const auto* custom = std::get_if<CustomComponentData> (&component.data))
            collectBindings (shipped, custom->type, effective, here, depth + 1, out);
    }
}

// Records the images and film strips the records register.
struct RecordingAssets : AssetMap
{
    struct Entry
    {
        juce::String name;
        juce::File folder;
        int frames; // 0 for a plain image
    };

    std::vector<Entry> entries;

    void registerImage (const juce::String& name, const juce::File& folder) override
    {
        // An empty name means that no image is set. Recording it would fail the image test, since
        // resolveConfined refuses empty names.
        if (name.isNotEmpty())
            entries.push_back ({ name, folder, 0 });
    }

    void registerFilmStrip (int frames, const juce::String& name, const juce::File& folder) override
    {
        // At least 1, which keeps a strip apart from a plain image's 0.
        if (name.isNotEmpty())
            entries.push_back ({ name, folder, std::max (frames, 1) });
    }

    // Only the registrations matter here, so both lookups find nothing.
    juce::Image findImage (const juce::String&) override { return {}; }
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String&) override { return {}; }
};

// ---- enum texts in the files as written --------------------------------------------------------------------

template <typename E>
bool inTable (const juce::var& text)
{
    // Compares the text exactly, including case. A missing key reads as an empty text, so it fails
    // unless the table has an empty entry.
    for (const auto& [value, name] : enumNames<E>().entries())
        if (name == text.toString())
            return true;

    return false;
}

bool isFontStyleName (const juce::String& name)
{
    return juce::StringArray { "Black",   "Bold",   "BoldItalic", "Italic",         "Light", "LightItalic",
                               "Regular", "Medium", "SemiBold",   "SemiBoldItalic", "Thin",  "ThinItalic" }
        .contains (name);
}

using Check = bool (*) (const juce::var&);

// The enumerated keys of each component type's "data" object.
const std::map<juce::String, std::vector<std::pair<const char*, Check>>>& dataEnums()
{
    // Keyed by the component's "type" text; each entry pairs a key in "data" with the check for
    // its enum. A type that is not listed gets no check of its own here, so a new enumerated key
    // needs an entry.
    static const std::map<juce::String, std::vector<std::pair<const char*, Check>>> table {
        { "GuiComboBox", { { "style", inTable<ExtendedComboBoxStyle> } } },
        { "Decorator", { { "type", inTable<ConnectableDecoratorData::DecoratorType> } } },
        { "Image", { { "imageType", inTable<ConnectableImageComponentData::ImageType> } } },
        { "GuiKnob", { { "sliderStyle", inTable<ConnectableKnobData::SliderStyle> } } },
        { "Meter", { { "direction", inTable<ConnectableMeterData::Direction> } } },
        { "Knob",
          { { "knobType", inTable<TouchConnectableKnobData::KnobType> },
            { "dragOrientation", inTable<TouchConnectableKnobData::DragOrientation> } } },
        { "KnobOverlay",
          { { "overlayType", inTable<TouchConnectableKnobOverlayData::OverlayType> },
            { "scaleType", inTable<TouchSliderTypes::ScaleTypes> },
            { "polarityType", inTable<TouchSliderTypes::PolarityTypes> } } },
        { "Label", { { "type", inTable<TouchConnectableLabelData::LabelType> } } },
        { "Slider",
          { { "sliderType", inTable<TouchConnectableSliderData::SliderType> },
            { "direction", inTable<TouchConnectableSliderData::Direction> } } },
        { "Envelope",
          { { "envelopeType", inTable<TouchEnvelopeType> },
            { "envelopeStyle", inTable<TouchEnvelopeStyle> },
            { "handleShape", inTable<TouchEnvelopeHandleShape> } } },
        { "EnvelopeOverlay",
          { { "envelopeType", inTable<TouchEnvelopeType> },
            { "envelopeStyle", inTable<TouchEnvelopeStyle> },
            { "handleShape", inTable<TouchEnvelopeHandleShape> } } },
    };

    return table;
}

// Problems are collected and not reported at once, so one run names every wrong text. A component
// without a text style passes an empty value and is skipped.
void checkTextStyle (const juce::var& style, const juce::String& where, std::vector<juce::String>& problems)
{
    if (! style.isObject())
        return;

    if (! isFontStyleName (style["font"]["style"].toString()))
        problems.push_back (where + ": font style " + style["font"]["style"].toString());

    if (! inTable<TextStyleData::Case> (style["case"]))
        problems.push_back (where + ": case " + style["case"].toString());
}

// Walks the raw JSON, whose definitions are a list of key and value objects. Messages grow from
// file and definition to component, such as "defs.json Main/c".
void checkEnumTexts (const juce::var& definitions, const juce::String& file, std::vector<juce::String>& problems)
{
    for (const auto& entry : *definitions["localComponentDefinitions"].getArray())
    {
        const auto& definition = entry["value"];
        const auto where = file + " " + entry["key"].toString();

        for (const auto& action : *definition["actions"].getArray())
            if (! inTable<CustomComponentData::Actions> (action["onAction"]))
                problems.push_back (where + ": action " + action["onAction"].toString());

        for (const auto& component : *definition["componentsData"].getArray())
        {
            const auto& bounds = component["bounds"];
            const auto type = component["componentData"]["type"].toString();
            const auto& data = component["componentData"]["data"];
            const auto here = where + "/" + component["componentData"]["name"].toString();

            const std::pair<const char*, Check> boundsEnums[] {
                { "acceptsHWFocus", inTable<BoundsData::AcceptsFocus> },
                { "showWhenDataModelInvalid", inTable<BoundsData::WhenDataModelInvalid> },
                { "whenVisible", inTable<BoundsData::WhenVisible> },
                { "boundsType", inTable<BoundsData::BoundsType> },
            };

            // These four keys have to be present, because a missing one is checked as an empty
            // text. The keys of "data" below are checked only where the file has them.
            for (const auto& [key, check] : boundsEnums)
                if (! check (bounds[key]))
                    problems.push_back (here + ": " + key + " " + bounds[key].toString());

            if (const auto found = dataEnums().find (type); found != dataEnums().end())
                for (const auto& [key, check] : found->second)
                    if (data.hasProperty (key) && ! check (data[key]))
                        problems.push_back (here + ": " + key + " " + data[key].toString());

            checkTextStyle (data["textStyle"], here, problems);

            // Overlay actions have their own table, separate from the one used for a definition's
            // actions above.
            if (data.hasProperty ("actions"))
                for (const auto& action : *data["actions"].getArray())
                    if (! inTable<TouchOverlayData::Actions> (action["onAction"]))
                        problems.push_back (here + ": overlay action " + action["onAction"].toString());
        }
    }
}
} // namespace

TEST (ShippedPage, ReadsWithEveryDefinitionItNames)
{
    ShippedPage shipped;
    ASSERT_EQ (shipped.page.tabs.size(), 1u);

    const auto& tab = shipped.page.tabs.begin()->second;
    // The page background is later required to have exactly this size.
    EXPECT_EQ (tab.initialSize, juce::Rectangle<int> (0, 0, 1280, 628));
    EXPECT_EQ (shipped.definitions.count (tab.componentName), 1u);
}

TEST (ShippedPage, EveryParameterIsBoundExactlyOnceByAPrimaryControl)
{
    ShippedPage shipped;
    std::vector<Binding> bindings;
    // Starts at the tab's root definition with no remapping and an empty path, so paths read
    // "/outer/inner".
    collectBindings (shipped, shipped.page.tabs.begin()->second.componentName, {}, {}, 0, bindings);

    std::map<int, std::vector<juce::String>> bound;

    for (const auto& binding : bindings)
    {
        const auto index = parameterOf (binding.handle);
        const bool primary = isPrimaryControl (binding.component->data);

        // Besides parameters a control may bind nothing ("None", "Invalid") or a constant ("Fixed/...").
        const bool unbound = binding.handle == "None" || binding.handle == "Invalid"
                             || (binding.handle.startsWith ("Fixed/") && parseFixedElement (binding.handle.substring (6)));
        // "Parameter 71" is one past the end and fails, as does a misspelt handle, which gives -1
        // and is not one of the unbound forms.
        if (index >= numParameters || (index < 0 && ! unbound))
        {
            ADD_FAILURE() << binding.path << " binds " << binding.handle << ", which names no parameter";
        }

        // Other components may show the same parameter as often as they like; only primary
        // controls count towards the one binding.
        if (primary && index >= 0)
            bound[index].push_back (binding.path);
    }

    for (int i = 0; i < numParameters; ++i)
    {
        // operator[] adds an empty list for a parameter nothing has bound, so it is reported with
        // a count of 0.
        const auto& controls = bound[i];
        EXPECT_EQ (controls.size(), 1u) << "parameter " << i << " is bound by "
                                        << juce::StringArray (controls.data(), (int) controls.size()).joinIntoString (", ");
    }
}

TEST (ShippedPage, EveryEnumTextIsInItsTable)
{
    ShippedPage shipped;
    std::vector<juce::String> problems;

    for (const auto& file : shipped.files)
    {
        // Parses the files again, since the check needs the texts as written and not the values
        // the readers made of them.
        const auto json = juce::JSON::parse (file);
        // The page file holds its definitions inside "pageData", while an imported file has them
        // at the top level. The reference points into json, which must stay alive while it is
        // used.
        const auto& definitions = json.hasProperty ("pageData") ? json["pageData"]["componentDefinitions"]
                                                                : json["componentDefinitions"];
        checkEnumTexts (definitions, file.getFileName(), problems);

        if (json.hasProperty ("pageData"))
        {
            EXPECT_TRUE (inTable<OffsetInfo::DescriptionType> (json["pageData"]["info"]["type"]));
        }
    }

    for (const auto& problem : problems)
        ADD_FAILURE() << problem;
}

TEST (ShippedPage, EveryImageDecodesAndFilmStripsHoldWholeFrames)
{
    ShippedPage shipped;
    RecordingAssets assets;
    // Holds indices and not addresses, because assets.entries may move its elements as it grows.
    // Backgrounds belong to no component and are left out.
    std::vector<std::pair<const ComponentDefinition*, size_t>> componentOfEntry;

    for (const auto& [name, entry] : shipped.definitions)
    {
        const auto& background = entry.definition.background;
        assets.registerFilmStrip (1, background.focussedImage, entry.folder);
        assets.registerFilmStrip (1, background.unfocussedImage, entry.folder);

        for (const auto& component : entry.definition.components)
        {
            // Whatever is added beyond this size was registered by the current component, be it
            // nothing, one image or several.
            const auto before = assets.entries.size();
            recordOf (component.data).registerAssets (assets, entry.folder);

            for (auto i = before; i < assets.entries.size(); ++i)
                componentOfEntry.emplace_back (&component, i);
        }
    }

    // Without entries the loops below would pass having checked nothing.
    ASSERT_FALSE (assets.entries.empty());
    bool sawTga = false;

    for (const auto& entry : assets.entries)
    {
        const auto file = resolveConfined (skinFolder, entry.folder, entry.name);
        ASSERT_TRUE (file.has_value()) << entry.name << " leaves the skin folder";

        const auto image = ImageDecoding::loadFile (*file);
        ASSERT_TRUE (image.isValid()) << entry.name << " does not decode";

        if (file->hasFileExtension ("tga"))
            sawTga = true;

        if (entry.frames > 0)
        {
            // Three frames in 120 pixels are 40 each; 121 pixels would leave a remainder of 1 and
            // fail.
            EXPECT_EQ (image.getHeight() % entry.frames, 0)
                << entry.name << ": " << image.getHeight() << " pixels is not a whole number of " << entry.frames
                << " frames";
        }
    }

    EXPECT_TRUE (sawTga) << "no shipped image is a TGA file";

    // Widgets draw their images unscaled: knob frames and switch faces fill their components exactly.
    for (const auto& [component, index] : componentOfEntry)
    {
        const auto& entry = assets.entries[index];
        // The result can be dereferenced because the loop above has already asserted that each
        // entry resolves.
        const auto image = ImageDecoding::loadFile (*resolveConfined (skinFolder, entry.folder, entry.name));
        // A plain image has 0 frames, which max() turns into 1, so its full height is compared.
        const auto frameHeight = image.getHeight() / std::max (entry.frames, 1);
        const auto size = component->bounds.bounds;

        if (std::holds_alternative<TouchConnectableKnobData> (component->data)
            || std::holds_alternative<TouchConnectableButtonData> (component->data))
        {
            EXPECT_EQ (size.getWidth(), (float) image.getWidth()) << entry.name;
            EXPECT_EQ (size.getHeight(), (float) frameHeight) << entry.name;
        }
    }

    // The page background covers the tab.
    const auto& tab = shipped.page.tabs.begin()->second;
    const auto& root = shipped.definitions.at (tab.componentName);
    const auto background = ImageDecoding::loadFile (
        root.folder.getChildFile (root.definition.background.unfocussedImage));
    // Image bounds start at 0, 0, so this compares the tab's origin as well as its size.
    EXPECT_EQ (background.getBounds(), tab.initialSize);
}

TEST (ShippedImages, EmbeddedImagesHaveTheSizesOfTheirFaces)
{
    // Name, width and height in pixels. Replacing an image with one of another size means changing
    // its row here.
    const std::tuple<const char*, int, int> images[] {
        { "close-button-normal", 15, 15 },
        { "close-button-dim", 15, 15 },
        { "folder", 17, 13 },
        { "tree-open", 24, 24 },
        { "tree-closed", 14, 14 },
        { "back-arrow", 32, 33 },
        { "list-tick", 24, 24 },
        { "list-arrow", 16, 16 },
        { "keypad-minus", 184, 91 },
        { "keypad-plus", 184, 91 },
        { "keypad-erase", 55, 37 },
        { "keypad-times-two", 55, 38 },
        { "keypad-divide-by-two", 35, 39 },
        { "keypad-plus-minus", 63, 43 },
        { "keypad-check-mark", 29, 28 },
        { "fader-cap", 73, 77 },
        { "fader-threshold-arrow", 106, 61 },
        { "fader-cap-minimal", 110, 18 },
        { "text-field-clear", 40, 40 },
    };

    for (const auto& [name, w, h] : images)
    {
        const auto file = findEmbeddedImage (name);
        const auto image = ImageDecoding::decode (file.data, file.size);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), w) << name;
        EXPECT_EQ (image.getHeight(), h) << name;
    }

    // An unknown name gives null data, which a caller can test for.
    EXPECT_EQ (findEmbeddedImage ("no such image").data, nullptr);
}

TEST (ShippedImages, TheLookAndFeelIconsAreInTheBundlesResources)
{
    const juce::File graphics = juce::File (juce::String::fromUTF8 (VANTOR_ICON_FOLDER)).getChildFile ("graphics");

    // Names are relative to the graphics folder and lack the ".png" added below. EXPECT lets one
    // run report every icon that fails to load.
    for (const auto* name : { "shared/combo-check", "filebrowser/file-folder", "filebrowser/file-sample",
                              "filebrowser/file-rex", "filebrowser/file-program", "filebrowser/file-sequence",
                              "filebrowser/file-project", "filebrowser/file-preset", "filebrowser/file-fxrack",
                              "filebrowser/up-directory", "filebrowser/up-directory-hover" })
        EXPECT_TRUE (ImageDecoding::loadFile (graphics.getChildFile (juce::String (name) + ".png")).isValid()) << name;
}
