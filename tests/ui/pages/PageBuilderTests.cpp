/*
 * Writes small pages and definition files to a temporary folder, builds them, and compares the
 * resulting component trees, messages and sizes with expected ones. Most tests go from a PageData
 * through its JSON text and buildPageDescription to a GuiScriptablePage; others call
 * createComponent, PageBuilder or TabDescription directly. A shared PathModel stands behind the
 * widgets and records the element paths they ask for, so a test can also prove that a path was not
 * requested. Files that a page imports have to be written before the page is built. The later
 * tests fix the limits on layouts, component counts, tabs, sizes and linked imports.
 */
#include "HostilePages.h"
#include "PageFileFixture.h"

#include "generators/images/PageJson.h"
#include "tests/ui/widgets/TestElement.h"
#include "ui/overlays/TouchConnectableEnvelopeOverlay.h"
#include "ui/pages/AssetsCache.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/GuiScriptablePage.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/TouchConnectableEnvelope.h"

#include <map>

using namespace vantor::test;
using namespace vantor::test::hostile;
using namespace PageJson;

namespace
{
// Hands out one test element per path, made on first request, and remembers every path asked for.
class PathModel : public NumericDataModel<juce::String>
{
public:
    // The path is recorded before the lookup, so repeated requests show up in the list as well.
    // operator[] leaves a null entry for a new path, which is then filled; a second request for
    // the same path returns the same element, which lets tests compare pointers.
    ElementPtr getElement (const juce::String& path) override
    {
        asked.push_back (path);
        auto& element = elements[path];
        if (element == nullptr)
            element = TestElement::make (true, true, path);
        return element;
    }

    // Tests read this with at(), which throws if no widget asked for the path, so a wrong path
    // fails the test instead of quietly making a new element.
    std::map<juce::String, std::shared_ptr<TestElement>> elements;
    // Kept in request order with repeats and not cleared within a test. Finding a path here means
    // some widget resolved a handle to it; an empty list means no element was requested at all.
    std::vector<juce::String> asked;
};

// Refuses every handler: the page asks it for the ones it does not know itself.
class ThrowingFactory : public ActionHandlerFactory
{
public:
    // Throwing, rather than returning an empty handler, is what lets a test provoke a failure in
    // the middle of building a tab.
    ActionHandler createHandler (const juce::String& handler, const juce::String&, const juce::String&,
                                 NumericDataModel<juce::String>&, HandleRemapping) override
    {
        throw std::runtime_error (("no handler " + handler).toStdString());
    }
};

// Wraps a record as a placed child. The 10 by 10 default area is for tests that look at the tree
// and not at the layout.
ComponentDefinition child (ComponentData data, juce::Rectangle<float> area = { 0, 0, 10, 10 })
{
    ComponentDefinition definition;
    definition.data = std::move (data);
    definition.bounds.bounds = area;
    return definition;
}

// With an empty list this is a definition that exists but has no children, which differs from a
// missing definition: the first builds a custom component, the second a null component.
CustomComponentDefinition containing (std::vector<ComponentDefinition> children)
{
    CustomComponentDefinition definition;
    definition.components = std::move (children);
    return definition;
}

// The tab sits at key { 0, 0 }. rootName has to match a definition for the tab to have content;
// the tab's own label is "Main" whatever the root is called.
PageData onePage (const juce::String& rootName, juce::Rectangle<int> size = { 0, 0, 400, 300 }, float tabScale = 1.0f)
{
    PageData page;
    page.tabs[{ 0, 0 }] = PageTab { rootName, size, {}, "Main", tabScale };
    return page;
}

// JUCE's GUI has to be initialised before components are made, so gui comes first among the
// members. Pages and holders are locals of the test bodies and are therefore destroyed before the
// model, the factory and gui.
struct PageBuilding : PageFileFixture
{
    juce::ScopedJuceInitialiser_GUI gui;
    PathModel model;
    ThrowingFactory throwing;

    // Makes the content of a definitions file: the files it imports plus the definitions it holds
    // itself.
    ComponentDefinitions importing (std::vector<juce::String> imports, CustomComponentDefinitionMap definitions = {})
    {
        ComponentDefinitions file;
        file.importFiles = std::move (imports);
        file.localComponentDefinitions = std::move (definitions);
        return file;
    }

    // Takes the page through its file text instead of handing over the struct, so the reader and
    // its checks run too. The scale is the page scale, which is separate from the tab scale stored
    // in the page.
    PageDescription buildPage (PageData page, float scale = 1.0f)
    {
        return buildPageDescription (write ("GUI-Popout.json", pageDataFileText (page)), scale);
    }
};

// Counts the holder itself as 1 and adds its children recursively, so a leaf gives 1. This is the
// measure that countComponents and countPageComponents have to agree with.
std::size_t componentsIn (const ComponentHolder& holder)
{
    std::size_t count = 1;
    for (const auto& child : holder.getChildren())
        count += componentsIn (child);
    return count;
}
} // namespace

TEST_F (PageBuilding, ImportCyclesEndAndEveryFileIsReadOnce)
{
    // a.json imports itself and b.json; b.json imports itself and c.json, and c.json leads back to
    // b.json. Loading would not end unless files already read were skipped.
    write ("a.json", definitionsFileText (importing ({ "sub/b.json", "a.json" }, { { "A", {} } })));
    write ("sub/b.json", definitionsFileText (importing ({ "c.json", "b.json" }, { { "B", {} } })));
    write ("sub/c.json", definitionsFileText (importing ({ "b.json" }, { { "C", {} } })));
    // A decoy: sub/b.json asks for "c.json", which has to be resolved against the folder of the
    // importing file. Resolving it against the top folder would yield "WrongC" instead of "C".
    write ("c.json", definitionsFileText (importing ({}, { { "WrongC", {} } })));

    UncachedFileCache<ComponentDefinitions> cache;
    PageBuilder builder (cache, { folder.path() });
    // missing.json does not exist and must not stop the files after it. sub/b.json is also reached
    // through a.json, so naming it here again must not add a second entry.
    builder.loadImports (folder.path(), { "a.json", "missing.json", "sub/b.json" });

    std::vector<juce::String> read;
    // The files here hold one definition apiece, so the first key identifies the file.
    for (const auto& file : builder.getLoadedFiles())
        read.push_back (file->localComponentDefinitions.begin()->first);
    EXPECT_EQ (read, (std::vector<juce::String> { "A", "B", "C" }));
}

TEST_F (PageBuilding, PageDefinitionsWinOverImportedOnes)
{
    auto page = onePage ("Main");
    // Both files define "Main", but the page's version has no children while the imported one has
    // a child. An empty component list therefore shows which of the two was kept.
    page.componentDefinitions.localComponentDefinitions["Main"] = containing ({});
    page.componentDefinitions.importFiles = { "defs.json" };
    write ("defs.json",
           definitionsFileText (importing (
               {}, { { "Main", containing ({ child (TouchConnectableFocusComponentData()) }) }, { "Extra", {} } })));

    const auto description = buildPage (page);
    ASSERT_NE (description.getDefinitions(), nullptr);
    EXPECT_TRUE (description.getDefinitions()->at ("Main").first.components.empty());
    // The second half of the entry is the folder that belongs to the definition.
    EXPECT_EQ (description.getDefinitions()->at ("Main").second, folder.path());
    // A clash drops the one imported definition and not the whole file: "Extra" from the same file
    // is still there.
    EXPECT_EQ (description.getDefinitions()->count ("Extra"), 1u);
}

TEST_F (PageBuilding, UnreadablePageGivesAnEmptyDescriptionWithItsError)
{
    // The text breaks off inside the JSON object, so reading fails; the caller gets a description
    // with null page data and an error text, not an exception.
    const auto description = buildPageDescription (write ("GUI-Popout.json", "{ not json"), 1.0f);
    EXPECT_EQ (description.getPageData(), nullptr);
    EXPECT_TRUE (description.loadError.isNotEmpty());

    // The page says why it is empty, at a size it can be read at.
    GuiScriptablePage pageFromNothing (description, model, -1, nullptr);
    EXPECT_TRUE (pageFromNothing.getContainers().empty());
    EXPECT_TRUE (pageFromNothing.getShownMessage().contains (description.loadError));
    EXPECT_EQ (pageFromNothing.getVisibleArea(),
               juce::Rectangle<int> (0, 0, GuiScriptablePage::messageWidth, GuiScriptablePage::messageHeight));
    EXPECT_EQ (pageFromNothing.getRequiredHeight(), GuiScriptablePage::messageHeight);

    // A default PageData is well formed, so it loads and its page data is not null. The complaint
    // about missing tabs thus comes from the page and not from the loader, yet it is shown in the
    // same way.
    const auto noTabs = buildPage (PageData());
    ASSERT_NE (noTabs.getPageData(), nullptr);
    GuiScriptablePage empty (noTabs, model, -1, nullptr);
    EXPECT_EQ (empty.getShownMessage(), "The page could not be loaded:\nThe page has no tabs to show.");
}

TEST_F (PageBuilding, TabRootScaleIsTabScaleTimesPageScale)
{
    struct Case
    {
        float tabScale, pageScale;
        bool identity;
        float factor;
    };

    // The first case multiplies 2.0 by 0.57 to get 1.14. A tab scale of 0 or NaN counts as 1, so
    // with page scale 1 the transform stays the identity instead of collapsing the tab or
    // spreading NaN into the layout.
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
            // Compared with a tolerance because 2.0 times 0.57 is a rounded float product.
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
    // "Loop" holds itself directly and also through "Other", which covers a direct and an indirect
    // cycle in one page.
    page.componentDefinitions.localComponentDefinitions["Loop"] = containing ({ child (self), child (other) });
    page.componentDefinitions.localComponentDefinitions["Other"] = containing ({ child (back) });

    const auto description = buildPage (page);
    GuiScriptablePage built (description, model, -1, nullptr);
    ASSERT_EQ (built.getContainers().size(), 1u);

    const auto& root = built.getContainers().begin()->second->getRoot();
    ASSERT_EQ (root.getChildren().size(), 2u);
    // The inner "Loop" is replaced by a null component where it would repeat an enclosing
    // definition. "Other" is not yet on the path, so it is built as usual, and the refusal comes
    // one level further down at its own "Loop" child.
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
    // The key is the handle as the child's record names it, the value is the path to ask the model
    // for. The remapping belongs to the placement, so the same definition can be placed again with
    // other targets.
    placed.handleRemapping.map["Level"] = "Osc2Level";
    definitions["Panel"] = { containing ({ placed, child (CustomComponentData ("button")) }), folder.path() };
    definitions["Cell"] = { containing ({}), folder.path() };

    // Assets and overlay support are declared before the holder, so they outlive the widgets that
    // were created with them.
    PageAssets assets (std::make_shared<AssetsCache>());
    NullOverlaySupport overlays;
    auto holder = createComponent (model, throwing, definitions, assets, CustomComponentData ("Panel"), BoundsData(),
                                   overlays);

    ASSERT_EQ (holder.getChildren().size(), 2u);
    EXPECT_NE (dynamic_cast<CustomComponent*> (holder.getChildren()[0].getComponent()), nullptr);
    // A type differing from a built-in one only in case names a definition; without one it is a null component.
    EXPECT_NE (dynamic_cast<ConnectableNullComponent*> (holder.getChildren()[1].getComponent()), nullptr);
    // Both checks are needed: the remapped path must be requested, and the original name must not
    // be requested beside it.
    EXPECT_NE (std::find (model.asked.begin(), model.asked.end(), "Osc2Level"), model.asked.end());
    EXPECT_EQ (std::find (model.asked.begin(), model.asked.end(), "Level"), model.asked.end());

    // A record that names "A" twice, to separate what is kept per name from what is kept per
    // distinct element.
    struct Twice : ComponentDataBase
    {
        Twice() : ComponentDataBase ("Twice") {}
        std::vector<juce::String> elementNames() const override { return { "A", "B", "A" }; }
    };
    HandleRemapping remapping;
    remapping.map["A"] = "X";
    BoundsData bounds;
    bounds.additionalInvalidatingHandles = { "B" };
    // "A" becomes "X" and "B" has no remapping, so the names A, B, A resolve to X, B, X. That
    // makes three handle entries but two distinct elements, and find still takes the record's name
    // "A", not the path "X". "B" is the one invalidating element.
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
    // A path unlike the other handles, so the attack stage can be matched to one exact element in
    // the model.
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
    // A stage without an element is an invalid entry that can still be queried, so callers have to
    // check isValid before using it.
    EXPECT_FALSE (envelope->getElement (EnvelopeStageValues::delayEntry).isValid());
}

TEST_F (PageBuilding, AFailingTabShowsItsMessageAndTheOthersStand)
{
    auto page = onePage ("Broken");
    // The second tab is lower and wider than the first, so the sums and maxima checked below
    // cannot come out right by accident.
    page.tabs[{ 1, 0 }] = PageTab { "Fine", { 0, 0, 500, 200 }, {}, "Second", 1.0f };
    CustomComponentDefinition broken;
    // The page does not know the action "Unknown" and passes it to the throwing factory, so this
    // tab fails while its components are being built.
    broken.actions.push_back (ComponentAction { CustomComponentData::MouseDown, "Unknown", "Data", "", {} });
    page.componentDefinitions.localComponentDefinitions["Broken"] = broken;
    page.componentDefinitions.localComponentDefinitions["Fine"] = containing ({});

    const auto description = buildPage (page);
    GuiScriptablePage built (description, model, -1, &throwing);
    ASSERT_EQ (built.getContainers().size(), 2u);

    // The exception stays within its tab: a component named "Tab failure" takes the root's place
    // at the tab's initial size, and the layout of the other tab is unchanged.
    const auto* failed = built.getContainers().at ({ 0, 0 })->getRoot().getComponent();
    EXPECT_EQ (failed->getName(), "Tab failure");
    EXPECT_EQ (failed->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    // Tabs lie side by side, so the second starts at the first one's width of 400. The content is
    // 400 + 500 = 900 wide and as high as the higher tab, 300.
    EXPECT_EQ (built.getContainers().at ({ 1, 0 })->getX(), 400);
    EXPECT_EQ (built.getContent().getBounds(), juce::Rectangle<int> (0, 0, 900, 300));
    // The visible area covers the first tab alone, with 14 added above and below: it starts at -14
    // and is 300 + 2 * 14 = 328 high. The required height counts the 14 once, 300 + 14 = 314. The
    // single tab in PageKnowsItsOwnActions has no such margin.
    EXPECT_EQ (built.getVisibleArea(), juce::Rectangle<int> (0, -14, 400, 328));
    EXPECT_EQ (built.getRequiredHeight(), 314);
}

TEST_F (PageBuilding, ToggleSwitchUsesTheMiddleOfTheRange)
{
    // Lets a case choose the range, since toggling takes both the threshold and the two target
    // values from it.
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

    // A value above the middle goes to the start of the range, any other to its end. For 2..4 the
    // middle is 3, so 3.5 becomes 2 and 2.5 becomes 4. Exactly the middle, 0.5 in 0..1, counts as
    // low and becomes 1.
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
    // With no outside factory to ask, these names yield an empty handler and not an exception, so
    // a caller must test the handler before calling it. "Toggle Switch" gets a real handler from
    // the page itself.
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
    // Runs over the indices of all record alternatives, so a new record type without a creator
    // fails here with its index instead of at the first page that uses it.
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
    // No definitions are passed: a record with its own widget type is built straight from its
    // data, unlike a CustomComponentData, whose name has to be looked up.
    auto holder = createComponent (model, throwing, {}, assets, record, BoundsData(), overlays);

    auto* overlay = dynamic_cast<TouchConnectableEnvelopeOverlay*> (holder.getComponent());
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (hasWidgetCreator (11));
    EXPECT_NE (std::find (model.asked.begin(), model.asked.end(), "Amp/Sustain"), model.asked.end());

    // Setting the element after the build shows that the field is bound to it and not filled once:
    // a value of 1.0 reads 127.
    model.elements.at ("Amp/Sustain")->setValue (1.0);
    EXPECT_EQ (overlay->getEnvelopeOverlay().getField (EnvelopeOverlayField::sustain).value.get(), 127);
}

TEST_F (PageBuilding, HostilePagesAreRefusedWithTheirReasonAndNothingIsBuilt)
{
    // Every tab builds at least its root: 10,001 tabs of two components each are over the limit together.
    auto manyTabs = pageWith ({ { "Main", containing ({ child (TouchConnectableFocusComponentData()) }) } });
    // Together with the tab at { 0, 0 } this gives 10,001 tabs, and 10,001 * 2 = 20,002
    // components. No single tab is near the limit, so the count has to run across all tabs.
    for (int i = 1; i <= 10000; ++i)
        manyTabs.tabs[{ i, 0 }] = manyTabs.tabs.at ({ 0, 0 });

    // Another 10,000 tabs make 20,001, one over the limit on tabs, which is reported with a reason
    // of its own.
    auto tooManyTabs = manyTabs;
    for (int i = 10001; i <= 20000; ++i)
        tooManyTabs.tabs[{ i, 0 }] = tooManyTabs.tabs.at ({ 0, 0 });

    struct Case
    {
        const char* what;
        PageData page;
        const char* reason;
    };

    // The cases separate limits that could hide one another. 40,000 parentheses are also too deep,
    // but the length is what gets reported. 17 parentheses and 130 terms, which need 129
    // operators, are each one past their own limit. The doubling trees hold 2^(levels + 1)
    // components, so 15 levels give 2^16 = 65,536.
    const std::vector<Case> cases {
        { "40,000 nested parentheses (80 KB)", pageWith (relativeLayout (nestedParentheses (40000))),
          "relative bounds longer than 1024 characters" },
        { "a sum of 100,000 terms", pageWith (relativeLayout (longSum (100000))),
          "relative bounds longer than 1024 characters" },
        { "17 nested parentheses", pageWith (relativeLayout (nestedParentheses (17))),
          "relative bounds nested deeper than 16" },
        { "a sum of 130 terms", pageWith (relativeLayout (longSum (130))),
          "relative bounds with more than 128 operators" },
        { "31 levels of two (2^32 components)", pageWith (doublingDefinitions (31)),
          "The page would build more than 20000 components" },
        { "15 levels of two (65,536 components)", pageWith (doublingDefinitions (15)),
          "The page would build more than 20000 components" },
        { "10,001 tabs of two components", manyTabs, "The page would build more than 20000 components" },
        { "20,001 tabs", tooManyTabs, "The page holds more than 20000 tabs" },
    };

    for (const auto& c : cases)
    {
        const auto description = buildPage (c.page);
        EXPECT_EQ (description.getPageData(), nullptr) << c.what;
        EXPECT_TRUE (description.loadError.contains (c.reason)) << c.what << ": " << description.loadError;

        // Building from the refused description must be harmless too: no containers, and the
        // reason is passed on to the user.
        GuiScriptablePage built (description, model, -1, nullptr);
        EXPECT_TRUE (built.getContainers().empty()) << c.what;
        EXPECT_TRUE (built.getShownMessage().contains (c.reason)) << c.what;
    }

    // The model is shared by all the cases and its list is not cleared between them, so this one
    // check covers the whole loop.
    EXPECT_TRUE (model.asked.empty()) << "no widget was built";
}

TEST_F (PageBuilding, LayoutsAndTreesWithinTheLimitsAreBuilt)
{
    struct Case
    {
        const char* what;
        PageData page;
        std::size_t components;
    };

    // The largest accepted values, as counterpart to the refusals above: depth 16 and 129 terms
    // with 128 operators. Ten levels of two give 1 + (1 + 2 + ... + 1024) = 2,048 components.
    const std::vector<Case> cases {
        { "16 nested parentheses", pageWith (relativeLayout (nestedParentheses (16))), 2 },
        { "a sum of 129 terms", pageWith (relativeLayout (longSum (129))), 2 },
        { "10 levels of two", pageWith (doublingDefinitions (10)), 2048 },
    };

    for (const auto& c : cases)
    {
        const auto description = buildPage (c.page);
        ASSERT_NE (description.getPageData(), nullptr) << c.what << ": " << description.loadError;
        // The count is made from the definitions without building widgets, and the tree built
        // afterwards has to match it. If the two drifted apart, the limit would guard the wrong
        // number.
        EXPECT_EQ (countPageComponents (description, maximumPageComponents), c.components) << c.what;

        GuiScriptablePage built (description, model, -1, nullptr);
        ASSERT_EQ (built.getContainers().size(), 1u) << c.what;
        EXPECT_EQ (componentsIn (built.getContainers().begin()->second->getRoot()), c.components) << c.what;
        EXPECT_TRUE (built.getShownMessage().isEmpty());
    }
}

TEST_F (PageBuilding, TheCountFollowsTheFactoryAndStopsOnePastItsLimit)
{
    DefinitionsMap definitions;
    for (auto& [name, definition] : doublingDefinitions (4))
        definitions[name] = { definition, folder.path() };

    // A definition that contains itself, one nested 40 deep and an unknown type each build one null component.
    definitions["Loop"] = { containing ({ child (CustomComponentData ("Loop")), child (CustomComponentData ("Main")) }),
                            folder.path() };
    // The chain ends at "Deep39", which names a "Deep40" that has no definition.
    for (int i = 0; i < 40; ++i)
        definitions["Deep" + juce::String (i)] = { containing (
                                                       { child (CustomComponentData ("Deep" + juce::String (i + 1))),
                                                         child (CustomComponentData ("Unknown")) }),
                                                   folder.path() };

    PageAssets assets (std::make_shared<AssetsCache>());
    NullOverlaySupport overlays;

    for (const auto* root : { "Main", "Loop", "Deep0", "Unknown" })
    {
        const auto holder = createComponent (model, throwing, definitions, assets, CustomComponentData (root),
                                             BoundsData(), overlays);
        // The limit of 100,000 is far above these trees, so the counts are exact. "Loop" gives 34:
        // itself, one null component for the inner "Loop", and the 32 of "Main".
        EXPECT_EQ (countComponents (definitions, CustomComponentData (root), 100000), componentsIn (holder)) << root;
    }

    // A result up to the limit is the exact count; limit + 1 means "more than that". 32 is thus
    // exact under a limit of 32 but means too many under 31, and a limit of 10 stops at 11.
    // Callers have to compare the result with the limit they passed.
    EXPECT_EQ (countComponents (definitions, CustomComponentData ("Main"), 1 + 1 + 2 + 4 + 8 + 16), 32u);
    EXPECT_EQ (countComponents (definitions, CustomComponentData ("Main"), 31), 32u);
    EXPECT_EQ (countComponents (definitions, CustomComponentData ("Main"), 10), 11u);

    // 2^33 components: the count takes at most limit + 1 steps.
    DefinitionsMap huge;
    for (auto& [name, definition] : doublingDefinitions (31))
        huge[name] = { definition, folder.path() };
    EXPECT_EQ (countComponents (huge, CustomComponentData ("Main"), maximumPageComponents), maximumPageComponents + 1);
}

TEST_F (PageBuilding, TabRootSizeAndScaleStayInASaneRange)
{
    struct Case
    {
        juce::Rectangle<int> size;
        float tabScale;
        juce::Rectangle<float> bounds;
        float factor; // 1: no transform
    };

    constexpr int huge = 16777216;
    // Positions are held within -8192..8192 and sizes within 0..8192, so a width of -5 becomes 0.
    // Positive finite scales are held within 0.25..4; a negative or infinite one counts as 1, as 0
    // and NaN do in the earlier scale test.
    for (const auto& c : {
             Case { { 0, 0, 1280, 628 }, 1.0f, { 0, 0, 1280, 628 }, 1.0f },
             Case { { 0, 0, huge, huge }, 1.0f, { 0, 0, 8192, 8192 }, 1.0f },
             Case { { -huge, huge, -5, 10 }, 1.0f, { -8192, 8192, 0, 10 }, 1.0f },
             Case { { 0, 0, 1280, 628 }, 1.0e30f, { 0, 0, 1280, 628 }, 4.0f },
             Case { { 0, 0, 1280, 628 }, 1.0e-30f, { 0, 0, 1280, 628 }, 0.25f },
             Case { { 0, 0, 1280, 628 }, -2.0f, { 0, 0, 1280, 628 }, 1.0f },
             Case { { 0, 0, 1280, 628 }, std::numeric_limits<float>::infinity(), { 0, 0, 1280, 628 }, 1.0f },
         })
    {
        TabDescription tab;
        tab.tab = std::make_shared<PageTab> (PageTab { "Main", c.size, {}, "Main", c.tabScale });
        tab.scale = 1.0f;
        const auto bounds = tab.rootBounds();
        EXPECT_EQ (bounds.bounds, c.bounds) << c.size.toString() << " at " << c.tabScale;
        // Exact comparison works here because 0.25, 1 and 4 have exact float values.
        EXPECT_EQ (bounds.transform.mat00, c.factor) << c.tabScale;
    }
}

TEST_F (PageBuilding, ImportsThatLinksLeadOutOfTheSkinFolderAreRefused)
{
    TempFolder outside;
    ASSERT_TRUE (outside.file ("defs.json").replaceWithText (definitionsFileText (importing ({}, { { "Outside", {} } }))));
    // Written before the links are made, as they need the skin folder to exist.
    write ("skin/inside.json", definitionsFileText (importing ({}, { { "Inside", {} } })));
    // In JUCE the object is the target and the argument is the link to create. One link stands for
    // a file and the other for a folder, since a path can leave the skin folder at its last part
    // or at one before it.
    ASSERT_TRUE (outside.file ("defs.json").createSymbolicLink (folder.file ("skin/link.json"), true));
    ASSERT_TRUE (outside.path().createSymbolicLink (folder.file ("skin/linked"), true));

    auto page = onePage ("Main");
    page.componentDefinitions.importFiles = { "inside.json", "link.json", "linked/defs.json" };
    // The page lies in "skin", which makes that the folder imports must stay in. A refused import
    // is left out without failing the page: "Inside" still loads.
    const auto description = buildPageDescription (write ("skin/GUI-Popout.json", pageDataFileText (page)), 1.0f);

    ASSERT_NE (description.getDefinitions(), nullptr) << description.loadError;
    EXPECT_EQ (description.getDefinitions()->count ("Inside"), 1u);
    EXPECT_EQ (description.getDefinitions()->count ("Outside"), 0u);

    // The same file reached without a link is read.
    UncachedFileCache<ComponentDefinitions> cache;
    // Here the outside folder is the builder's own folder, which proves that the file itself is
    // readable and that it was the way through the link that got it refused.
    PageBuilder unconfined (cache, { outside.path() });
    unconfined.loadImports (outside.path(), { "defs.json" });
    EXPECT_EQ (unconfined.getLoadedFiles().size(), 1u);
}
