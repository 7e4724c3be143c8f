/*
 * Builds page descriptions from small hand-made page data and checks which tabs they list and how
 * each tab gets its index, name and parameter offset. describe() wraps the data in fresh shared
 * objects, and enumerate() turns the forEachTab callbacks into tuples the tests can compare.
 * Complete data lists the tabs it holds, while a PartialDescription derives them from a step size
 * and a count. The closing tests cover tab index hashing and the messages of a failed file load.
 */
#include "ui/pages/AssetsCache.h"
#include "ui/pages/PageDescription.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
PageDescription describe (PageData data, float scale = 1.0f)
{
    return PageDescription (std::make_shared<AssetsCache>(), std::make_shared<PageData> (std::move (data)),
                            std::make_shared<DefinitionsMap>(), std::make_shared<FocusMemories>(),
                            std::make_shared<SimpleLocalStorage>(), scale);
}

PageTab tabNamed (const juce::String& name)
{
    PageTab tab;
    tab.tabName = name;
    return tab;
}

std::vector<std::tuple<TabIndex, juce::String, int>> enumerate (const PageDescription& d, int count)
{
    std::vector<std::tuple<TabIndex, juce::String, int>> tabs;
    d.forEachTab (count, [&] (TabIndex index, TabDescription tab)
                  { tabs.emplace_back (index, tab.name, tab.parameterOffset); });
    return tabs;
}
} // namespace

TEST (PageDescription, WithScaleSharesEverything)
{
    const auto description = describe ({}, 0.57f);
    const auto copy = description.withScale (0.57f * 1.5f);
    EXPECT_EQ (copy.getPageData(), description.getPageData());
    // 0.57 * 1.5 is rounded in float, hence the tolerance; the untouched original must still hold
    // exactly 0.57.
    EXPECT_NEAR (copy.getScale(), 0.855f, 1.0e-6f);
    EXPECT_EQ (description.getScale(), 0.57f);
}

TEST (PageDescription, CompleteDescriptionsEnumerateTheirTabsInOrder)
{
    PageData data;
    // Inserted out of order on purpose: the expected order 0/0, 0/1, 1/0 has to come from the
    // indices.
    data.tabs[{ 1, 0 }] = tabNamed ("B");
    data.tabs[{ 0, 1 }] = tabNamed ("A1");
    data.tabs[{ 0, 0 }] = tabNamed ("A");
    const auto tabs = enumerate (describe (data), -1);

    ASSERT_EQ (tabs.size(), 3u);
    EXPECT_EQ (std::get<0> (tabs[0]), (TabIndex { 0, 0 }));
    EXPECT_EQ (std::get<0> (tabs[1]), (TabIndex { 0, 1 }));
    EXPECT_EQ (std::get<1> (tabs[2]), "B");
    EXPECT_EQ (std::get<2> (tabs[2]), 0);
}

TEST (PageDescription, PartialDescriptionsDeriveTheirTabs)
{
    PageData data;
    data.info = { OffsetInfo::PartialDescription, 16 };
    data.tabs[{ 0, 0 }] = tabNamed ("Main");
    const auto description = describe (data);

    // Without a count a partial page still shows one tab, named "1" by its position and not "Main"
    // by its data.
    const auto one = enumerate (description, -1);
    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (std::get<1> (one[0]), "1");

    // With 16 parameters a tab, 40 parameters need tabs at offsets 0, 16 and 32; the third holds
    // only the last eight. A count of 0 gives no tabs.
    const auto three = enumerate (description, 40);
    ASSERT_EQ (three.size(), 3u);
    EXPECT_EQ (std::get<0> (three[2]), (TabIndex { 2, 0 }));
    EXPECT_EQ (std::get<1> (three[2]), "3");
    EXPECT_EQ (std::get<2> (three[2]), 32);
    EXPECT_TRUE (enumerate (description, 0).empty());

    const auto tab = description.getTabDescription ({ 2, 0 });
    // Comparing addresses shows that derived tab 2/0 points at the 0/0 entry inside the shared
    // page data, not at a copy.
    EXPECT_EQ (tab.tab.get(), &description.getPageData()->tabs.at ({ 0, 0 }));
}

TEST (PageDescription, PartialOffsetsOfZeroOrLessGiveOneTab)
{
    // Such a step could never advance through 40 parameters, so the enumeration has to stop after
    // one tab.
    for (const auto offset : { 0, -5 })
    {
        PageData data;
        data.info = { OffsetInfo::PartialDescription, offset };
        data.tabs[{ 0, 0 }] = tabNamed ("Main");
        EXPECT_EQ (enumerate (describe (data), 40).size(), 1u) << offset;
    }
}

TEST (PageDescription, MissingTabsAndFocusMemories)
{
    PageData data;
    data.info = { OffsetInfo::PartialDescription, 8 };
    // A partial page takes its tab from 0/0 alone, so an entry at 1/0 is not found even when 1/0
    // is asked for.
    data.tabs[{ 1, 0 }] = tabNamed ("not the first");
    const auto partial = describe (data);
    EXPECT_EQ (partial.getTabDescription ({ 1, 0 }).tab, nullptr);

    PageData complete;
    complete.tabs[{ 0, 0 }] = tabNamed ("Main");
    const auto description = describe (complete);
    const auto a = description.getTabDescription ({ 0, 0 });
    const auto b = description.getTabDescription ({ 0, 0 });
    // Both requests must reach the same focus memory. An index the page lacks comes back as -1/-1.
    EXPECT_EQ (a.focusMemory, b.focusMemory);
    EXPECT_EQ (description.getTabDescription ({ 5, 5 }).index, (TabIndex { -1, -1 }));
}

TEST (PageDescription, WithoutPageDataNothingIsEnumerated)
{
    PageDescription description (std::make_shared<AssetsCache>(), nullptr, std::make_shared<DefinitionsMap>(),
                                 std::make_shared<FocusMemories>(), std::make_shared<SimpleLocalStorage>(), 1.0f);
    EXPECT_TRUE (enumerate (description, -1).empty());
    EXPECT_EQ (description.getReplacementStrings(), nullptr);
    EXPECT_NE (description.getLocalStorage(), nullptr);
}

TEST (PageDescription, ReplacementStringsShareThePageData)
{
    PageData data;
    data.replacementStrings["x"] = { "a" };
    auto description = describe (data);
    const auto strings = description.getReplacementStrings();
    ASSERT_NE (strings, nullptr);
    EXPECT_EQ (strings->at ("x"), std::vector<juce::String> { "a" });
}

TEST (TabIndex, HashesDiffer)
{
    const TabIndexHash hash;
    EXPECT_NE (hash ({ 0, 0 }), hash ({ 0, 1 }));
    // Swapped parts catch a hash that merely adds or xors the two numbers.
    EXPECT_NE (hash ({ 1, 2 }), hash ({ 2, 1 }));
}

TEST (UncachedFileCache, BrokenFilesGiveNothingAndKeepTheMessage)
{
    vantor::test::TempFolder temp;
    const auto file = temp.file ("page.json");
    ASSERT_TRUE (file.replaceWithText ("{\"pageData\": {\"version\": 2}}"));

    UncachedFileCache<PageData> cache;
    juce::String error;
    EXPECT_EQ (cache.load (file, &error), nullptr);
    EXPECT_EQ (error, "Unsupported version");

    UncachedFileCache<ComponentDefinitions> definitions;
    // Reuses the error string, so the second failure has to replace the first message.
    EXPECT_EQ (definitions.load (temp.file ("absent.json"), &error), nullptr);
    EXPECT_EQ (error, "Component definitions file is invalid");
}
