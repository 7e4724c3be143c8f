// Element paths of the plug-in's own models, resolved over the real processor through the editor's adapter.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/EditorPluginAdapter.h"
#include "ui/model/PluginParameterModels.h"

#include <gtest/gtest.h>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
// Position of "Viola Vol" in the processor's parameter list, used both in paths ("Parameter 2")
// and directly with getParameters().
constexpr int violaVolRowOfPath = 2;

// The parameter index behind an element, -1 for a missing element, -2 for one without a parameter.
int parameterIndexBehind (const ElementPtr& element)
{
    if (element == nullptr)
        return -1;
    // The cast gives null when the innermost element is of another kind, which becomes -2, so a
    // failing test can tell that apart from a path without an element.
    auto* leaf = dynamic_cast<PluginWrapperElement*> (element->getInnermostElement (2));
    return leaf != nullptr ? leaf->getParameterIndex() : -2;
}

// The harness comes first because the adapter and the model are built from its processor and
// queues, and it is destroyed last for the same reason.
class PluginPathElements : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs over a
    // processor that has not settled.
    void SetUp() override { ASSERT_TRUE (harness.settle()); }

    InstrumentHarness harness;
    EditorPluginAdapter adapter { unowned (harness.processor()), harness.processor().getQueues() };
    QrxPluginWrapperDataModel model { harness.processor().getQueues(), &adapter };
};
} // namespace

TEST_F (PluginPathElements, ParameterPathsNameTheirParameters)
{
    // Plain paths take 0 to 4095. Automation paths take the same indexes raised by 4096, so 4100
    // means 4100 - 4096 = 4 and 8191 means 4095. Signs, leading zeros, trailing spaces and numbers
    // too large for an int name nothing, so a parameter has one spelling per form.
    const struct
    {
        const char* path;
        int index; // -1: names nothing
    } cases[] = {
        { "Parameter 0", 0 },
        { "Parameter 12", 12 },
        { "Parameter 4095", 4095 },
        { "Parameter 4096", -1 },
        { "Parameter -1", -1 },
        { "Parameter 5000", -1 },
        { "Parameter 007", -1 },
        { "Parameter +7", -1 },
        { "Parameter 7 ", -1 },
        { "Parameter ", -1 },
        { "parameter 7", -1 },
        { "Parameter 99999999999", -1 },
        { "Automation Parameter 4100", 4 },
        { "Automation Parameter 8191", 4095 },
        { "Automation Parameter 4095", -1 },
        { "Automation Parameter 8192", -1 },
        { "Automation Parameter 04100", -1 },
        { "Something else", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parameterIndexBehind (model.getElement (c.path)), c.index) << c.path;
}

TEST_F (PluginPathElements, ParametersBeyondThePluginGiveElementsThatAreNotValid)
{
    // 4095 is still within the range of the path form, so an element comes back, but the plug-in
    // has no such parameter.
    const auto beyond = model.getElement ("Parameter 4095");
    ASSERT_NE (beyond, nullptr);
    EXPECT_FALSE (beyond->isValid());
    EXPECT_EQ (beyond->getValue(), 0.0);

    const auto viola = model.getElement ("Parameter 2");
    ASSERT_NE (viola, nullptr);
    EXPECT_TRUE (viola->isValid());
    EXPECT_EQ (viola->getName(), "Viola Vol");
}

TEST_F (PluginPathElements, OneElementPerParameterWhileItIsHeld)
{
    // Holding this pointer keeps the element alive, so the later lookups can return the same one.
    const auto first = model.getElement ("Parameter 12");
    EXPECT_EQ (model.getElement ("Parameter 12"), first);
    // 4108 - 4096 = 12, the same parameter as above.
    EXPECT_EQ (model.getElement ("Automation Parameter 4108"), first) << "both forms meet in one element";
    EXPECT_EQ (first->getInnermostElement (2), model.getElement ("Parameter 12")->getInnermostElement (2));
}

TEST_F (PluginPathElements, NamedParametersFollowTheirParameter)
{
    const auto named = model.getElement ("Parameter/Named/Viola Vol");
    ASSERT_NE (named, nullptr);
    EXPECT_TRUE (named->isValid());
    EXPECT_EQ (parameterIndexBehind (named), violaVolRowOfPath);
    EXPECT_DOUBLE_EQ (named->getValue(), model.getElement ("Parameter 2")->getValue());

    // Wrong case, a trailing space and an empty name match no parameter. Unlike a malformed
    // number, they still give an element, which can become valid when the names change.
    for (const char* other : { "Parameter/Named/viola vol", "Parameter/Named/Viola Vol ", "Parameter/Named/" })
    {
        const auto e = model.getElement (other);
        ASSERT_NE (e, nullptr) << other;
        EXPECT_FALSE (e->isValid()) << other;
    }

    // Without a wrapper no name is known; the same element comes back with the wrapper.
    model.pluginWrapper.set (nullptr);
    EXPECT_FALSE (named->isValid());
    model.pluginWrapper.set (&adapter);
    EXPECT_EQ (model.getElement ("Parameter/Named/Viola Vol"), named);
    EXPECT_TRUE (named->isValid());
}

TEST_F (PluginPathElements, ParameterElementsFollowTheWrapper)
{
    const auto viola = model.getElement ("Parameter 2");
    CountingListener heard;
    viola->addListener (&heard);
    model.pluginWrapper.set (nullptr);
    EXPECT_FALSE (viola->isValid());
    EXPECT_EQ (viola->getValue(), 0.0);
    // Only a lower bound: the number of notifications for one change of wrapper is not fixed here.
    EXPECT_GE (heard.everything, 1);

    model.pluginWrapper.set (&adapter);
    EXPECT_TRUE (viola->isValid());
    // The processor keeps a float, so the element's double is narrowed before the two are
    // compared.
    EXPECT_FLOAT_EQ ((float) viola->getValue(), harness.processor().getParameters()[violaVolRowOfPath]->getValue());
    // The listener was declared after the element and would be destroyed first, so it is detached
    // here.
    viola->removeListener (&heard);
}

TEST (PluginPathForms, IntegersAfterAPrefixMustBeCanonical)
{
    using ::PluginPaths::integerAfter;
    EXPECT_EQ (integerAfter ("Info/Index/3", "Info/Index/"), 3);
    EXPECT_EQ (integerAfter ("Info/Index/-3", "Info/Index/"), -3);
    EXPECT_EQ (integerAfter ("Info/Index/0", "Info/Index/"), 0);
    // "-0" and "03" are second spellings of 0 and 3. 2147483648 is one more than the largest
    // 32-bit int. The prefix must match from the first character, with the same case.
    for (const char* bad : { "Info/Index/a", "Info/Index/", "Info/Index/-0", "Info/Index/03", "Info/Index/3a",
                             "info/Index/3", " Info/Index/3", "Info/Index/2147483648" })
        EXPECT_FALSE (integerAfter (bad, "Info/Index/").has_value()) << bad;
}

TEST (PluginPathForms, PageIndexListsCountFromOne)
{
    using ::PluginPaths::pageIndexAfter;
    // Each number drops by one: "3,2,16" becomes page 2, group 1, slot 15. With two numbers the
    // group is 0. A list of the right length but out of range, such as page 40, still gives a key,
    // one that is not valid; a wrong count of numbers gives none.
    const struct
    {
        const char* path;
        std::optional<ParameterIndex> key;
    } cases[] = {
        { "PageIndex 3,2,16", ParameterIndex (2, 1, 15) },
        { "PageIndex 3,16", ParameterIndex (2, 0, 15) },
        { "PageIndex 1,2,3", ParameterIndex (0, 1, 2) },
        { "PageIndex 1, 2, 3", ParameterIndex (0, 1, 2) },
        { "PageIndex 40,1,1", ParameterIndex (32, 0, 0) },
        { "PageIndex 0,1", ParameterIndex (32, 0, 0) },
        { "PageIndex 1,9,17", ParameterIndex (0, 8, 16) },
        { "PageIndex 5", std::nullopt },
        { "PageIndex 1,2,3,4", std::nullopt },
        { "PageIndex ", std::nullopt },
        { "Pageindex 1,2", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pageIndexAfter (c.path, "PageIndex "), c.key) << c.path;

    EXPECT_FALSE (ParameterIndex (32, 0, 0).isValid());
    EXPECT_FALSE (ParameterIndex (0, 0, 16).isValid());
    EXPECT_EQ (ParameterIndex (0, 0, 16).slot, ParameterIndex::invalidSlot);
    EXPECT_FALSE (ParameterIndex (-1, 0, 0).isValid());
    // The highest valid position, which fixes the limits at 32 pages of 8 groups with 16 slots
    // each.
    EXPECT_TRUE (ParameterIndex (31, 7, 15).isValid());
}

TEST (PluginPathForms, ParameterIndexHashCombinesPageGroupThenSlot)
{
    // Worked by hand with the 64-bit combining step.
    const auto combine = [] (std::uint64_t h, std::uint64_t v)
    {
        // Unsigned arithmetic wraps modulo 2 to the 64th, so the overflowing products are well
        // defined and give the same result on each platform.
        constexpr std::uint64_t m = 0xc6a4a7935bd1e995ull;
        v *= m;
        v ^= v >> 47;
        v *= m;
        return ((h ^ v) * m) + 0xe6546b64;
    };
    // The nesting is part of the expectation: page 3 and group 2 are first combined into a hash of
    // their own, that hash is folded into a fresh 0, and slot 9 follows. Folding all three in one
    // chain would give another number.
    const auto expected = combine (combine (0, combine (combine (0, 3), 2)), 9);
    EXPECT_EQ (std::hash<ParameterIndex>() (ParameterIndex (3, 2, 9)), (std::size_t) expected);
    EXPECT_NE (std::hash<ParameterIndex>() (ParameterIndex (2, 3, 9)),
               std::hash<ParameterIndex>() (ParameterIndex (3, 2, 9)));
}

TEST (EditorDataModel, ModifiedPathsReachTheParameterThroughTheAdapter)
{
    InstrumentHarness harness;
    ASSERT_TRUE (harness.settle());
    auto& p = harness.processor();
    EditorPluginAdapter adapter (unowned (p), p.getQueues());
    QrxPluginDataModel model (p.getQueues(), &adapter);

    // The adapter passed to the constructor goes to the inner model, so the outer property starts
    // out null although elements already resolve.
    EXPECT_EQ (model.pluginWrapper.get(), nullptr);
    EXPECT_EQ (model.tabIndex.get(), TabIndex {});

    const auto plain = model.getElement ("Parameter 2");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getName(), "Viola Vol");
    CountingListener shown; // the caching layers follow their parameter while something shows it
    plain->addListener (&shown);
    EXPECT_EQ (parameterIndexBehind (model.getElement ("Invert/Parameter 2")), violaVolRowOfPath);
    // The outer model passes on the inner model's refusal as null instead of wrapping it in an
    // element.
    EXPECT_EQ (model.getElement ("Parameter 4096"), nullptr);

    model.pluginWrapper.set (nullptr); // already null: the inner model keeps its wrapper
    EXPECT_TRUE (plain->isValid());

    PerThreadQueues otherQueues (64);
    // An adapter without a plug-in is not the same as no adapter: setting it is a real change that
    // reaches the inner model, and the held element stops being valid.
    EditorPluginAdapter empty (nullptr, otherQueues);
    model.pluginWrapper.set (&empty);
    EXPECT_FALSE (plain->isValid());
    model.pluginWrapper.set (&adapter);
    EXPECT_TRUE (plain->isValid());
    plain->removeListener (&shown);

    int heard = 0;
    TypedSignalListener<void> receiver;
    model.tabIndex.connect ([&] (const TabIndex&) { ++heard; }, &receiver);
    // The tab index is tied in both directions. Here the inner value moves the outer one with a
    // single notification; further down the outer value moves the inner one.
    model.getInnerModel().tabIndex.set ({ 2, 1 });
    EXPECT_EQ (model.tabIndex.get(), (TabIndex { 2, 1 }));
    EXPECT_EQ (heard, 1);
    model.tabIndex.set ({ 0, 0 });
    EXPECT_EQ (model.getInnerModel().tabIndex.get(), (TabIndex { 0, 0 }));
}

TEST (ProgramEditParameterMap, AssignmentsGroupsAndNotifications)
{
    ProgramEditParameterMap map;
    struct Listener final : ProgramEditParameterMapListener
    {
        int entries = 0;
        void entryChanged (ProgramEditParameterMap*, const ParameterIndex&, int) override { ++entries; }
    } listener;
    map.add (listener, true);

    const ParameterIndex position (0, 5, 3);
    map.setParameter (position, 4100);
    map.setParameter (position, 4100);
    EXPECT_EQ (listener.entries, 1) << "the same number again tells nobody";
    map.setParameter (position, 4101);
    // Moving a position to 4101 must also take it out of the reverse lookup for 4100, or the old
    // parameter would still seem to be shown there.
    EXPECT_TRUE (map.positionsShowing (4100).empty());
    EXPECT_EQ (map.positionsShowing (4101).count (position), 1u);
    map.setParameter (ParameterIndex (32, 0, 0), 4100);
    // The count is 2 from the first 4100 and the change to 4101; neither the repeat nor the
    // invalid position adds to it.
    EXPECT_EQ (listener.entries, 2) << "an invalid position changes nothing";

    map.setParameter (ParameterIndex (0, 0, 0), 4096);
    // The count is the highest group in use plus one, not the number of groups filled: group 5
    // gives 6, and naming group 7 gives 8. An untouched page has one group, a page out of range
    // none.
    EXPECT_EQ (map.getNumGroups (0), 6u);
    map.setSubTabName ({ 0, 7 }, "Extra");
    EXPECT_EQ (map.getNumGroups (0), 8u);
    EXPECT_EQ (map.getNumGroups (1), 1u);
    EXPECT_EQ (map.getNumGroups (32), 0u);
    EXPECT_EQ (map.getSubTabName ({ 0, 7 }), "Extra");
    EXPECT_EQ (map.getParameter (ParameterIndex (3, 3, 3)), ProgramEditParameterMap::noParameter);
}

TEST_F (PluginPathElements, PageIndexElementsFollowTheMap)
{
    const auto slot = model.getElement ("PageIndex 1,2,3");
    ASSERT_NE (slot, nullptr);
    EXPECT_FALSE (slot->isValid()) << "no map: no parameter";
    EXPECT_EQ (model.getElement ("PageIndex 1, 2, 3"), slot);
    EXPECT_EQ (model.getElement ("PageIndex 5"), nullptr);

    ProgramEditParameterMap map;
    // The map stores automation numbers, so the index is raised by 4096: 4098 leads to parameter
    // 2. The path "1,2,3" is the position (0, 1, 2).
    map.setParameter (ParameterIndex (0, 1, 2), 4096 + violaVolRowOfPath);
    model.programEditParameterMap.set (&map);
    EXPECT_TRUE (slot->isValid());
    EXPECT_EQ (parameterIndexBehind (slot), violaVolRowOfPath);

    // The element held since the start switches to the new parameter; nobody has to fetch it
    // again.
    map.setParameter (ParameterIndex (0, 1, 2), 4096 + 12);
    EXPECT_EQ (parameterIndexBehind (slot), 12);
    map.setParameter (ParameterIndex (0, 1, 2), ProgramEditParameterMap::noParameter);
    EXPECT_FALSE (slot->isValid());
}

TEST_F (PluginPathElements, PageIndexSetPathsAssignThroughTheMap)
{
    const auto setter = model.getElement ("PageIndex/Set/1,3");
    ASSERT_NE (setter, nullptr);
    EXPECT_NE (setter, model.getElement ("PageIndex 1,3")) << "the setter is not the slot's parameter";
    EXPECT_EQ (model.getElement ("PageIndex/Set/ 1, 3"), setter);
    EXPECT_EQ (model.getElement ("PageIndex/Set/5"), nullptr);
    EXPECT_FALSE (setter->isEnabled()) << "no map";

    ProgramEditParameterMap map;
    // Naming 4108 makes it the only parameter the map knows by name, so the 1.0 set below can only
    // select that one.
    map.setParameterName (4096 + 12, "Twelve");
    model.programEditParameterMap.set (&map);
    EXPECT_TRUE (setter->isEnabled());
    setter->setValue (1.0);
    // "1,3" has no group, so the assignment lands in page 0, group 0, slot 2.
    EXPECT_EQ (map.getParameter (ParameterIndex (0, 0, 2)), 4096 + 12);
    EXPECT_EQ (parameterIndexBehind (model.getElement ("PageIndex 1,3")), 12);
}

TEST_F (PluginPathElements, SubTabPathsFollowTheTopTabIndex)
{
    const auto current = model.getElement ("CurrentSubTab");
    ASSERT_NE (current, nullptr);
    // -1 stands for whichever sub-tab is current, so both paths meet in one element.
    EXPECT_EQ (model.getElement ("SubTab/-1"), current);
    EXPECT_EQ (model.getElement ("SubTab/01"), nullptr);

    ProgramEditParameterMap map;
    map.setSubTabName ({ 1, 0 }, "Low");
    map.setSubTabName ({ 1, 1 }, "High");
    model.programEditParameterMap.set (&map);
    model.tabIndex.set ({ 1, 0 });
    EXPECT_EQ (current->getValueText(), "Low");
    // Setting 1.0 on a sub-tab's element selects it within the current top tab: {1, 0} becomes {1,
    // 1}, and the current element's text follows.
    model.getElement ("SubTab/1")->setValue (1.0);
    EXPECT_EQ (model.tabIndex.get(), (TabIndex { 1, 1 }));
    EXPECT_EQ (current->getValueText(), "High");
}
