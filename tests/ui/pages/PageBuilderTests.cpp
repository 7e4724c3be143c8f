#include "PageFileFixture.h"

#include "resources/generator/PageJson.h"
#include "tests/ui/widgets/TestElement.h"
#include "ui/overlays/TouchConnectableEnvelopeOverlay.h"
#include "ui/pages/AssetsCache.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/GuiScriptablePage.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/TouchConnectableEnvelope.h"

#include <map>

using namespace vantor::test;
using namespace PageJson;

namespace
{
// Hands out one test element per path, made on first request, and remembers every path asked for.
class PathModel : public NumericDataModel<juce::String>
{
public:
    ElementPtr getElement (const juce::String& path) override
    {
        asked.push_back (path);
        auto& element = elements[path];
        if (element == nullptr)
            element = TestElement::make (true, true, path);
        return element;
    }

    std::map<juce::String, std::shared_ptr<TestElement>> elements;
    std::vector<juce::String> asked;
};

// Refuses every handler: the page asks it for the ones it does not know itself.
class ThrowingFactory : public ActionHandlerFactory
{
public:
    ActionHandler createHandler (const juce::String& handler, const juce::String&, const juce::String&,
                                 NumericDataModel<juce::String>&, HandleRemapping) override
    {
        throw std::runtime_error (("no handler " + handler).toStdString());
    }
};

ComponentDefinition child (ComponentData data, juce::Rectangle<float> area = { 0, 0, 10, 10 })
{
    ComponentDefinition definition;
    definition.data = std::move (data);
    definition.bounds.bounds = area;
    return definition;
}

CustomComponentDefinition containing (std::vector<ComponentDefinition> children)
{
    CustomComponentDefinition definition;
    definition.components = std::move (children);
    return definition;
}

PageData onePage (const juce::String& rootName, juce::Rectangle<int> size = { 0, 0, 400, 300 }, float tabScale = 1.0f)
{
    PageData page;
    page.tabs[{ 0, 0 }] = PageTab { rootName, size, {}, "Main", tabScale };
    return page;
}

struct PageBuilding : PageFileFixture
{
    juce::ScopedJuceInitialiser_GUI gui;
    PathModel model;
    ThrowingFactory throwing;

    ComponentDefinitions importing (std::vector<juce::String> imports, CustomComponentDefinitionMap definitions = {})
    {
        ComponentDefinitions file;
        file.importFiles = std::move (imports);
        file.localComponentDefinitions = std::move (definitions);
        return file;
    }

    PageDescription buildPage (PageData page, float scale = 1.0f)
    {
        return buildPageDescription (write ("GUI-Popout.json", pageDataFileText (page)), scale);
    }
};
} // namespace

TEST_F (PageBuilding, ImportCyclesEndAndEveryFileIsReadOnce)
{
    write ("a.json", definitionsFileText (importing ({ "sub/b.json", "a.json" }, { { "A", {} } })));
    write ("sub/b.json", definitionsFileText (importing ({ "c.json", "b.json" }, { { "B", {} } })));
    write ("sub/c.json", definitionsFileText (importing ({ "b.json" }, { { "C", {} } })));
    write ("c.json", definitionsFileText (importing ({}, { { "WrongC", {} } })));

    UncachedFileCache<ComponentDefinitions> cache;
    PageBuilder builder (cache);
    builder.loadImports (folder.path(), { "a.json", "missing.json", "sub/b.json" });

    std::vector<juce::String> read;
    for (const auto& file : builder.getLoadedFiles())
        read.push_back (file->localComponentDefinitions.begin()->first);
    EXPECT_EQ (read, (std::vector<juce::String> { "A", "B", "C" }));
}

TEST_F (PageBuilding, PageDefinitionsWinOverImportedOnes)
{
    auto page = onePage ("Main");
    page.componentDefinitions.localComponentDefinitions["Main"] = containing ({});
    page.componentDefinitions.importFiles = { "defs.json" };
    write ("defs.json",
           definitionsFileText (importing (
               {}, { { "Main", containing ({ child (TouchConnectableFocusComponentData()) }) }, { "Extra", {} } })));

    const auto description = buildPage (page);
    ASSERT_NE (description.getDefinitions(), nullptr);
    EXPECT_TRUE (description.getDefinitions()->at ("Main").first.components.empty());
    EXPECT_EQ (description.getDefinitions()->at ("Main").second, folder.path());
    EXPECT_EQ (description.getDefinitions()->count ("Extra"), 1u);
}

TEST_F (PageBuilding, UnreadablePageGivesAnEmptyDescriptionWithItsError)
{
    const auto description = buildPageDescription (write ("GUI-Popout.json", "{ not json"), 1.0f);
    EXPECT_EQ (description.getPageData(), nullptr);
    EXPECT_TRUE (description.loadError.isNotEmpty());

    GuiScriptablePage pageFromNothing (description, model, -1, nullptr);
    EXPECT_TRUE (pageFromNothing.getContainers().empty());
    EXPECT_EQ (pageFromNothing.getVisibleArea(), juce::Rectangle<int>());
    EXPECT_EQ (pageFromNothing.getRequiredHeight(), 0);
}

TEST_F (PageBuilding, TabRootScaleIsTabScaleTimesPageScale)
{
    struct Case
    {
        float tabScale, pageScale;
        bool identity;
        float factor;
    };

    for (const auto c :
         { Case { 2.0f, 0.57f, false, 1.14f }, Case { 1.0f, 1.0f, true, 1.0f }, Case { 0.0f, 1.0f, true, 1.0f },
           Case { std::numeric_limits<float>::quiet_NaN(), 1.0f, true, 1.0f } })
    {
        TabDescription tab;
        tab.tab = std::make_shared<PageTab> (PageTab { "Main", { 0, 0, 1280, 628 }, {}, "Main", c.tabScale });
        tab.scale = c.pageScale;
        const auto bounds = tab.rootBounds();
        EXPECT_EQ (bounds.transform.isIdentity(), c.identity) << c.tabScale;
        if (! c.identity)
        {
            EXPECT_NEAR (bounds.transform.mat00, c.factor, 1.0e-5f);
        }
        EXPECT_EQ (bounds.acceptsHWFocus, BoundsData::Children);
        EXPECT_EQ (tab.rootRecord().handleName, "Invalid");
    }
}

TEST_F (PageBuilding, SelfContainingDefinitionsAreRefusedNotRecursed)
{
    auto page = onePage ("Loop");
    CustomComponentData self ("Loop");
    CustomComponentData other ("Other");
    CustomComponentData back ("Loop");
    page.componentDefinitions.localComponentDefinitions["Loop"] = containing ({ child (self), child (other) });
    page.componentDefinitions.localComponentDefinitions["Other"] = containing ({ child (back) });

    const auto description = buildPage (page);
    GuiScriptablePage built (description, model, -1, nullptr);
    ASSERT_EQ (built.getContainers().size(), 1u);

    const auto& root = built.getContainers().begin()->second->getRoot();
    ASSERT_EQ (root.getChildren().size(), 2u);
    EXPECT_NE (dynamic_cast<ConnectableNullComponent*> (root.getChildren()[0].getComponent()), nullptr);
    const auto& nested = root.getChildren()[1];
    EXPECT_NE (dynamic_cast<CustomComponent*> (nested.getComponent()), nullptr);
    ASSERT_EQ (nested.getChildren().size(), 1u);
    EXPECT_NE (dynamic_cast<ConnectableNullComponent*> (nested.getChildren()[0].getComponent()), nullptr);
}

TEST_F (PageBuilding, FactoryRemapsHandlesAndFallsBackForUnknownTypes)
{
    DefinitionsMap definitions;
    CustomComponentData inner ("Cell");
    inner.handleName = "Level";
    ComponentDefinition placed = child (inner);
    placed.handleRemapping.map["Level"] = "Osc2Level";
    definitions["Panel"] = { containing ({ placed, child (CustomComponentData ("button")) }), folder.path() };
    definitions["Cell"] = { containing ({}), folder.path() };

    PageAssets assets (std::make_shared<AssetsCache>());
    NullOverlaySupport overlays;
    auto holder = createComponent (model, throwing, definitions, assets, CustomComponentData ("Panel"), BoundsData(),
                                   overlays);

    ASSERT_EQ (holder.getChildren().size(), 2u);
    EXPECT_NE (dynamic_cast<CustomComponent*> (holder.getChildren()[0].getComponent()), nullptr);
    // A type differing from a built-in one only in case names a definition; without one it is a null component.
    EXPECT_NE (dynamic_cast<ConnectableNullComponent*> (holder.getChildren()[1].getComponent()), nullptr);
    EXPECT_NE (std::find (model.asked.begin(), model.asked.end(), "Osc2Level"), model.asked.end());
    EXPECT_EQ (std::find (model.asked.begin(), model.asked.end(), "Level"), model.asked.end());

    struct Twice : ComponentDataBase
    {
        Twice() : ComponentDataBase ("Twice") {}
        std::vector<juce::String> elementNames() const override { return { "A", "B", "A" }; }
    };
    HandleRemapping remapping;
    remapping.map["A"] = "X";
    BoundsData bounds;
    bounds.additionalInvalidatingHandles = { "B" };
    const auto map = buildElementMap (Twice(), bounds, model, remapping);
    ASSERT_EQ (map.handleElements.size(), 3u);
    EXPECT_EQ (map.elements.size(), 2u);
    EXPECT_EQ (map.find ("A"), model.elements.at ("X"));
    EXPECT_EQ (map.invalidatingElements.size(), 1u);
}

TEST_F (PageBuilding, AnEnvelopeDefinitionBuildsTheEnvelopeEditorOnItsStageElements)
{
    TouchConnectableEnvelopeData record;
    record.envelopeType = TouchEnvelopeType::ADSR;
    record.attackHandle = "Env1Attack";

    DefinitionsMap definitions;
    PageAssets assets (std::make_shared<AssetsCache>());
    NullOverlaySupport overlays;
    auto holder = createComponent (model, throwing, definitions, assets, record, BoundsData(), overlays);

    auto* envelope = dynamic_cast<TouchConnectableEnvelope*> (holder.getComponent());
    ASSERT_NE (envelope, nullptr);
    EXPECT_EQ (envelope->getElement (EnvelopeStageValues::attackEntry).getElement(), model.elements.at ("Env1Attack"));
    // Stages an ADSR envelope lacks are never looked up.
    EXPECT_EQ (std::find (model.asked.begin(), model.asked.end(), "Delay"), model.asked.end());
    EXPECT_FALSE (envelope->getElement (EnvelopeStageValues::delayEntry).isValid());
}

TEST_F (PageBuilding, AFailingTabShowsItsMessageAndTheOthersStand)
{
    auto page = onePage ("Broken");
    page.tabs[{ 1, 0 }] = PageTab { "Fine", { 0, 0, 500, 200 }, {}, "Second", 1.0f };
    CustomComponentDefinition broken;
    broken.actions.push_back (ComponentAction { CustomComponentData::MouseDown, "Unknown", "Data", "", {} });
    page.componentDefinitions.localComponentDefinitions["Broken"] = broken;
    page.componentDefinitions.localComponentDefinitions["Fine"] = containing ({});

    const auto description = buildPage (page);
    GuiScriptablePage built (description, model, -1, &throwing);
    ASSERT_EQ (built.getContainers().size(), 2u);

    const auto* failed = built.getContainers().at ({ 0, 0 })->getRoot().getComponent();
    EXPECT_EQ (failed->getName(), "Tab failure");
    EXPECT_EQ (failed->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (built.getContainers().at ({ 1, 0 })->getX(), 400);
    EXPECT_EQ (built.getContent().getBounds(), juce::Rectangle<int> (0, 0, 900, 300));
    EXPECT_EQ (built.getVisibleArea(), juce::Rectangle<int> (0, -14, 400, 328));
    EXPECT_EQ (built.getRequiredHeight(), 314);
}

TEST_F (PageBuilding, ToggleSwitchUsesTheMiddleOfTheRange)
{
    class RangedElement : public TestElement
    {
    public:
        ElementRange getValueRange() override { return range; }
        ElementRange range;
    };

    struct Case
    {
        ElementRange range;
        double before, after;
    };

    for (const auto c : { Case { { 0.0, 1.0 }, 0.7, 0.0 }, Case { { 0.0, 1.0 }, 0.5, 1.0 },
                          Case { { 2.0, 4.0 }, 3.5, 2.0 }, Case { { 2.0, 4.0 }, 2.5, 4.0 } })
    {
        auto element = std::make_shared<RangedElement>();
        element->range = c.range;
        element->setValue (c.before);
        toggleElement (element);
        EXPECT_EQ (element->getValue(), c.after) << c.range.start << ".." << c.range.end << " from " << c.before;
    }

    toggleElement (nullptr); // an unresolved element does nothing
}

TEST_F (PageBuilding, PageKnowsItsOwnActions)
{
    const auto description = buildPage (onePage ("Missing"));
    GuiScriptablePage built (description, model, -1, nullptr);
    EXPECT_FALSE (built.createHandler ("Show Overlay", "Data", "Menu Overlay", model, {}));
    EXPECT_FALSE (built.createHandler ("Focus Lost", "Data", "", model, {}));
    EXPECT_FALSE (built.createHandler ("Something else", "Data", "", model, {}));
    EXPECT_TRUE (built.createHandler ("Toggle Switch", "Data", "", model, {}));

    // The tab's definition is missing: an empty tab of its initial size.
    ASSERT_EQ (built.getContainers().size(), 1u);
    EXPECT_NE (dynamic_cast<ConnectableNullComponent*> (built.getContainers().begin()->second->getRoot().getComponent()),
               nullptr);
    EXPECT_EQ (built.getVisibleArea(), juce::Rectangle<int> (0, 0, 400, 300));
}

TEST (ComponentCreatorTable, EveryRecordKindBuildsItsWidget)
{
    for (std::size_t kind = 0; kind < componentAlternativeCount; ++kind)
        EXPECT_TRUE (hasWidgetCreator (kind)) << "record kind " << kind << " has no widget";
}

TEST_F (PageBuilding, AnEnvelopeOverlayRecordBuildsTheEnvelopeOverlayOverItsElements)
{
    TouchConnectableEnvelopeOverlayData record;
    record.name = "Amp Env Overlay";
    record.envelopeType = TouchEnvelopeType::ADSR;
    record.sustainHandle = "Amp/Sustain";

    PageAssets assets (std::make_shared<AssetsCache>());
    NullOverlaySupport overlays;
    auto holder = createComponent (model, throwing, {}, assets, record, BoundsData(), overlays);

    auto* overlay = dynamic_cast<TouchConnectableEnvelopeOverlay*> (holder.getComponent());
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (hasWidgetCreator (11));
    EXPECT_NE (std::find (model.asked.begin(), model.asked.end(), "Amp/Sustain"), model.asked.end());

    model.elements.at ("Amp/Sustain")->setValue (1.0);
    EXPECT_EQ (overlay->getEnvelopeOverlay().getField (EnvelopeOverlayField::sustain).value.get(), 127);
}
