// The page data and component definitions that every instance of the process shares: read once, held read
// only, read anew when a file they came from changes, freed by the last user.

#include "PageFileFixture.h"

#include "ui/pages/PageBuilder.h"
#include "ui/pages/SharedPageContent.h"

#include <latch>
#include <thread>
#include <type_traits>

using namespace vantor::test;

namespace
{
// Instances hold the shared page only as const: none can write into what the others read.
static_assert (std::is_const_v<std::remove_reference_t<decltype (*PageDescription().getPageData())>>);
static_assert (std::is_const_v<std::remove_reference_t<decltype (*PageDescription().getDefinitions())>>);
static_assert (std::is_const_v<std::remove_reference_t<decltype (*PageDescription().getReplacementStrings())>>);

struct SharedPageFiles : PageFileFixture
{
    juce::ScopedJuceInitialiser_GUI gui;

    // A page whose root "Main" comes from an imported file; `name` tells one version from another.
    juce::File writePage (const juce::String& name, const juce::String& importedName = "Imported")
    {
        ComponentDefinitions imported;
        imported.localComponentDefinitions[importedName] = {};
        write ("defs.json", definitionsFileText (imported));

        PageData page;
        page.tabs[{ 0, 0 }] = PageTab { "Main", { 0, 0, 400, 300 }, {}, name, 1.0f };
        page.componentDefinitions.localComponentDefinitions["Main"] = {};
        page.componentDefinitions.importFiles = { "defs.json" };
        page.replacementStrings["Some/Path"] = { name };
        return write ("GUI-Popout.json", pageDataFileText (page));
    }

    static juce::String tabNameOf (const PageDescription& description)
    {
        return description.getPageData() != nullptr ? description.getPageData()->tabs.at ({ 0, 0 }).tabName : "none";
    }
};
} // namespace

TEST_F (SharedPageFiles, InstancesShareThePageButKeepTheirOwnStateAndTheLastUserFreesIt)
{
    const auto file = writePage ("One");
    std::weak_ptr<const PageData> data;
    {
        const auto first = buildPageDescription (file, 1.0f);
        const auto second = buildPageDescription (file, 0.57f);
        ASSERT_NE (first.getPageData(), nullptr) << first.loadError;

        EXPECT_EQ (first.getPageData(), second.getPageData());
        EXPECT_EQ (first.getDefinitions(), second.getDefinitions());
        EXPECT_EQ (first.getDefinitions()->count ("Imported"), 1u);
        EXPECT_EQ (SharedPageContent::pagesInUse(), 1);

        // What an instance changes is its own: its asset cache, its local values and its scale.
        EXPECT_NE (first.getAssetsCache(), second.getAssetsCache());
        EXPECT_NE (PageDescription (first).getLocalStorage(), PageDescription (second).getLocalStorage());
        EXPECT_EQ (second.getScale(), 0.57f);
        data = first.getPageData();
    }
    EXPECT_TRUE (data.expired());
    EXPECT_EQ (SharedPageContent::pagesInUse(), 0);
}

TEST_F (SharedPageFiles, AChangedPageOrImportIsReadAnewWhileEarlierUsersKeepWhatTheyRead)
{
    const auto file = writePage ("One");
    const auto before = buildPageDescription (file, 1.0f);
    ASSERT_EQ (tabNameOf (before), "One");

    // Same length, written at once: the bytes tell the versions apart, not the file's time or size.
    writePage ("Two");
    const auto page = buildPageDescription (file, 1.0f);
    EXPECT_EQ (tabNameOf (page), "Two");
    EXPECT_EQ (tabNameOf (before), "One");
    EXPECT_NE (page.getPageData(), before.getPageData());

    writePage ("Two", "Renamed");
    const auto import = buildPageDescription (file, 1.0f);
    EXPECT_EQ (import.getDefinitions()->count ("Renamed"), 1u);
    EXPECT_EQ (page.getDefinitions()->count ("Imported"), 1u);
}

TEST_F (SharedPageFiles, APageThatCannotBeReadIsNotRememberedAndTheNextRequestReadsItAnew)
{
    const auto file = write ("GUI-Popout.json", "{ not json");
    const auto broken = buildPageDescription (file, 1.0f);
    EXPECT_EQ (broken.getPageData(), nullptr);
    EXPECT_TRUE (broken.loadError.isNotEmpty());

    writePage ("Mended");
    const auto mended = buildPageDescription (file, 1.0f);
    EXPECT_EQ (tabNameOf (mended), "Mended") << mended.loadError;
}

TEST_F (SharedPageFiles, InstancesOpeningOnSeveralThreadsAtOnceShareOneRead)
{
    const auto file = writePage ("One");
    constexpr int threads = 4;
    std::vector<PageDescription> descriptions (threads);
    std::latch start (threads);
    std::vector<std::thread> openers;
    for (int i = 0; i < threads; ++i)
        openers.emplace_back (
            [&, i]
            {
                start.arrive_and_wait();
                descriptions[(std::size_t) i] = buildPageDescription (file, 1.0f);
            });
    for (auto& opener : openers)
        opener.join();

    ASSERT_NE (descriptions[0].getPageData(), nullptr) << descriptions[0].loadError;
    for (auto& description : descriptions)
    {
        EXPECT_EQ (description.getPageData(), descriptions[0].getPageData());
        EXPECT_EQ (description.getReplacementStrings()->at ("Some/Path").front(), "One");
    }
}
