// Page data: any page-data file, JSON or the older XML form, with the definitions it imports, is read,
// counted and built into a page without a crash. A page that does not load says why; a page that loads
// builds no more components than a page may, holds no layout expression the parser may not be handed,
// and gives the editor a size within a window's reach.

#include "fuzz/FuzzEntry.h"
#include "generators/images/PageJson.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/GuiScriptablePage.h"
#include "ui/pages/PageBuilder.h"

#include <unistd.h>

namespace
{
// Resolves no handle: the page's widgets are built unbound.
class UnboundDataModel : public NumericDataModel<juce::String>
{
public:
    ElementPtr getElement (const juce::String&) override { return {}; }
};

ComponentDefinition placed (ComponentData data, BoundsData bounds = {})
{
    ComponentDefinition definition;
    definition.data = std::move (data);
    definition.bounds = std::move (bounds);
    return definition;
}

void write (const juce::File& file, const void* data, std::size_t size)
{
    if (! file.replaceWithData (data, size))
        fuzzFailure ("cannot write into the scratch folder");
}

// A folder of its own below the temporary folder, deleted with its files when the run ends.
struct ScratchFolder
{
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("vantor-page-fuzz-" + juce::String ((int) getpid()));
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};

// The skin folder every input is read in: an image and an imported definitions file stay there.
const juce::File& skinFolder()
{
    static const ScratchFolder scratch;
    static const juce::File folder = []
    {
        const auto& f = scratch.folder;

        juce::Image image (juce::Image::RGB, 40, 20, true);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        write (f.getChildFile ("bg.png"), png.getData(), png.getDataSize());

        ComponentDefinitions imported;
        auto& cell = imported.localComponentDefinitions["Cell"];
        cell.background.focussedImage = "bg.png";
        cell.components.push_back (placed (TouchConnectableFocusComponentData()));
        const auto text = PageJson::definitionsFileText (imported).toStdString();
        write (f.getChildFile ("defs.json"), text.data(), text.size());
        return f;
    }();
    return folder;
}

FuzzInput bytesOf (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return FuzzInput (utf8.begin(), utf8.end());
}

FuzzInput jsonSeed()
{
    PageData page;
    auto& definitions = page.componentDefinitions.localComponentDefinitions;
    page.componentDefinitions.importFiles = { "defs.json" };
    page.replacementStrings["Parameter 1"] = { "Off", "On" };

    BoundsData relative;
    relative.boundsType = BoundsData::Relative;
    relative.relativeBounds = "parent.left + 5, (2 * 5), parent.right - 5, parent.bottom - (10 / 2)";

    auto& main = definitions["Main"];
    main.components = { placed (TouchConnectableFocusComponentData(), relative), placed (CustomComponentData ("Cell")),
                        placed (CustomComponentData ("Twice")), placed (CustomComponentData ("Main")) };
    definitions["Twice"].components = { placed (CustomComponentData ("Cell")), placed (CustomComponentData ("Cell")) };

    page.tabs[{ 0, 0 }] = PageTab { "Main", { 0, 0, 640, 300 }, {}, "Main", 1.0f };
    page.tabs[{ 1, 0 }] = PageTab { "Twice", { 0, 0, 320, 200 }, {}, "Second", 0.5f };
    return bytesOf (PageJson::pageDataFileText (page));
}

FuzzInput inlineTabsSeed()
{
    const auto tab = [] (int index)
    {
        return PageJson::JsonObject()
            .set ("version", 1)
            .set ("tabName", "Panel")
            .set ("fnKeyIndex", index)
            .set ("fnKeySubIndex", 0)
            .set ("vorelBoundsData", juce::Array<juce::var>())
            .set ("componentDefinition", PageJson::toJson (CustomComponentDefinition()));
    };

    const juce::var page = PageJson::JsonObject()
                               .set ("version", 1)
                               .set ("componentDefinitions", PageJson::toJson (ComponentDefinitions()))
                               .set ("info",
                                     PageJson::JsonObject().set ("version", 1).set ("type", "CompleteDescription"))
                               .set ("tabs", juce::Array<juce::var> { tab (0), tab (1), tab (2) });
    return bytesOf (juce::JSON::toString (PageJson::JsonObject().set ("pageData", page)));
}

FuzzInput legacySeed()
{
    return bytesOf ("<?xml version=\"1.0\"?>\n<!-- a legacy page -->\n<Page note='a > "
                    "b'><Panels><BackgroundColor>ff202020</BackgroundColor>"
                    "<Panel number=\"1\" name=\"A &amp; B\"><Background>bg.png</Background>"
                    "<Knob "
                    "name='k'><Parameter>3</Parameter><XPos>20</XPos><YPos>10</YPos><Image>bg.png</Image><NumFrames>2</"
                    "NumFrames></Knob>"
                    "<RadioGroup><Parameter>4</Parameter><Image>bg.png</Image><ImageSelected>bg.png</ImageSelected>"
                    "<NumItems>3</NumItems><ItemDistance>12</ItemDistance></RadioGroup>"
                    "<ComboBox><Parameter>5</Parameter><Width>50</Width><Height>12</Height><Item>One</Item>"
                    "<Item><![CDATA[Two]]></Item></ComboBox><Slider><Parameter>6</Parameter><Width>40</Width></Slider>"
                    "</Panel></Panels></Page>");
}

bool startsLikeXml (const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (! juce::CharacterFunctions::isWhitespace ((char) data[i]))
            return data[i] == '<';

    return false;
}

void checkDefinitions (const DefinitionsMap& definitions)
{
    for (const auto& [name, entry] : definitions)
        for (const auto& component : entry.first.components)
            if (component.bounds.boundsType == BoundsData::Relative
                && relativeBoundsProblem (component.bounds.relativeBounds).isNotEmpty())
                fuzzFailure ("a page kept a layout expression beyond the parser's limits");
}
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    return { jsonSeed(), inlineTabsSeed(), legacySeed() };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Initialised once and never shut down: a shutdown among the static destructors at exit would delete
    // what those have already taken apart.
    static const bool juceReady = (juce::initialiseJuce_GUI(), true);
    juce::ignoreUnused (juceReady);

    const auto file = skinFolder().getChildFile (startsLikeXml (data, size) ? "page.xml" : "GUI-Popout.json");
    write (file, data, size);
    const auto description = buildPageDescription (file, 1.0f);

    if (description.getPageData() == nullptr)
    {
        if (description.loadError.isEmpty())
            fuzzFailure ("a page that did not load gave no reason");
        return 0;
    }

    if (countPageComponents (description, maximumPageComponents) > maximumPageComponents)
        fuzzFailure ("a page beyond the component limit was accepted");

    checkDefinitions (*description.getDefinitions());

    UnboundDataModel model;
    const GuiScriptablePage page (description, model, -1, nullptr);

    // A tab is at most maximumTabExtent from the origin plus as wide again, at the largest tab scale.
    constexpr int reach = 2 * maximumTabExtent * (int) maximumTabScale + 2 * GuiScriptablePage::scrollBarThickness;
    const auto area = page.getVisibleArea();
    if (area.getWidth() < 0 || area.getWidth() > reach || page.getRequiredHeight() < 0 || page.getRequiredHeight() > reach)
        fuzzFailure ("a page asked for a size beyond a window's reach");

    return 0;
}
