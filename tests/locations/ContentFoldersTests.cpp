/*
 * Checks how a product's identity turns into a key and a folder name, and how that name is joined
 * onto the home, shared and documents folders. The key and name tests touch no disk. The folder
 * tests run in the fixture's temporary tree, where REZURA_HOME points at home, and write expected
 * paths relative to that tree. Most folder functions only compute a path, while
 * getPluginPresetFolder also looks at the disk and creates folders when its bool argument is true,
 * so its tests check what exists afterwards.
 */
#include "locations/ContentFolders.h"
#include "locations/ContentKey.h"
#include "tests/locations/LocationsFixture.h"

#include <functional>

namespace
{
using vantor::test::LocationsFixture;

TEST (ContentKey, ProductSubPathAndKindWord)
{
    EXPECT_EQ (productSubPath ("Halden Music Technology", "QRX", "Vantor"), "Halden Music Technology - QRX - Vantor");
    // An empty manufacturer takes its separator with it, so the result does not start with " - ".
    EXPECT_EQ (productSubPath ("", "QRX", "Vantor"), "QRX - Vantor");

    EXPECT_EQ (kindFolderWord (0), "Instruments");
    EXPECT_EQ (kindFolderWord (1), "Insert Effects");
    // Kinds other than 0 and 1 share one word: 2 and -1 here, and 5 in the product type test
    // below.
    EXPECT_EQ (kindFolderWord (2), "Plugin");
    EXPECT_EQ (kindFolderWord (-1), "Plugin");
}

TEST (ContentKey, MadeFromTheIdentity)
{
    auto identity = vantor::test::instrumentIdentity();
    identity.name = "Short name"; // the descriptive name is the one that counts
    // The key lists the product before the host tag, while productSubPath takes the host tag
    // before the product. All of them are texts, so a swap would still compile.
    EXPECT_EQ (ContentKey::fromIdentity (identity), (ContentKey { 0, "Halden Music Technology", "Vantor", "QRX" }));

    identity.isInstrument = false;
    EXPECT_EQ (ContentKey::fromIdentity (identity).kind, 1);
}

TEST (ContentKey, OrdersByKindThenTextsCaseSensitively)
{
    // Each neighbouring pair is decided by a different field. "B" before "a" holds only when case
    // counts, the next two pairs differ in the second and third text, and the last entry shows
    // that kind 1 sorts after kind 0 even though "A" would come before "a".
    const ContentKey ordered[] = {
        { 0, "B", "z", "z" }, { 0, "a", "a", "a" }, { 0, "a", "b", "a" }, { 0, "a", "b", "b" }, { 1, "A", "a", "a" },
    };

    for (size_t i = 0; i + 1 < std::size (ordered); ++i)
    {
        EXPECT_TRUE (ordered[i] < ordered[i + 1]) << i;
        EXPECT_FALSE (ordered[i + 1] < ordered[i]) << i;
    }

    // A key must not be less than itself, or ordered containers could not recognise equal keys.
    EXPECT_FALSE (ordered[0] < ordered[0]);
}

TEST (ContentKey, SafeFolderNames)
{
    // A dot or a tilde is refused only where it has a meaning in a path: "..." and "a~b" are
    // ordinary names, while "..", or a '~' in front, is not.
    for (auto* name : { "Vantor", "QRX - Vantor", "a.b", "...", "a~b" })
        EXPECT_TRUE (isSafeFolderName (name)) << name;

    // A leading '~' names a user's home folder when joined onto another folder.
    for (auto* name : { "", ".", "..", "a/b", "/abs", "../../up", "~", "~root", "~ - QRX - Vantor" })
        EXPECT_FALSE (isSafeFolderName (name)) << name;
}

using ContentFoldersTest = LocationsFixture;

TEST_F (ContentFoldersTest, FolderFunctions)
{
    const auto folders = standardFolders();

    const struct
    {
        const char* description;
        // Filled while the table is built, so every lookup has already run before the first
        // comparison.
        juce::File result;
        const char* expected;
    } cases[] = {
        { "home child", getHomeChild ("Anything", folders), "home/Anything" },
        { "resources", getResourcesFolder (folders), "home/Resources" },
        { "pages", getPagesFolder (folders), "home/Resources/Pages" },
        { "synths", getSynthsFolder (folders), "home/Synths" },
        { "shared resources", getSharedResourcesFolder (folders), "common/Tremont/REZURA/Resources" },
        { "shared synths", getSharedSynthsFolder (folders), "common/Tremont/REZURA/Synths" },
        { "documents synths", getDocumentsSynthsFolder (folders), "documents/REZURA" },
        { "skin in home", getSkinFolderInHome (manufacturer, product, hostTag, folders),
          "home/Plugin Skins/Halden Music Technology - QRX - Vantor" },
        { "instrument presets in home", getPresetFolderInHome (0, manufacturer, product, hostTag, folders),
          "home/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor" },
        { "effect presets in home", getPresetFolderInHome (1, "", "Echo", hostTag, folders),
          "home/Plugin Presets/Insert Effects/QRX - Echo" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.result, folder (c.expected)) << c.description;

    EXPECT_FALSE (folder ("documents/REZURA").exists()) << "looking a folder up creates nothing";
}

TEST_F (ContentFoldersTest, HomeFolderIsAskedAgainAtEveryCall)
{
    // Made before the variable changes. It holds a function that asks for the home folder, not a
    // path, which is why the same object gives the new folder further down.
    const auto folders = standardFolders();
    EXPECT_EQ (getResourcesFolder (folders), folder ("home/Resources"));

    vantor::test::ScopedEnvironmentVariable moved ("REZURA_HOME", folder ("elsewhere").getFullPathName().toStdString());
    EXPECT_EQ (getResourcesFolder (folders), folder ("elsewhere/Resources"));
}

TEST_F (ContentFoldersTest, UnknownStandardFoldersGiveEmptyFilesNotRootPaths)
{
    // All three standard folders are unknown here. Joining a name onto an empty file could
    // otherwise give a path at the root, such as /Resources.
    const auto none = vantor::test::testFolders ({}, {}, [] { return juce::File(); });

    for (const auto& result :
         { getResourcesFolder (none), getSynthsFolder (none), getSharedSynthsFolder (none),
           getDocumentsSynthsFolder (none), getPresetFolderInHome (0, manufacturer, product, hostTag, none),
           getPluginPresetFolder (0, 0, manufacturer, product, hostTag, true, none) })
        EXPECT_EQ (result, juce::File());
}

TEST_F (ContentFoldersTest, PluginPresetFolderByProductType)
{
    const auto folders = standardFolders();

    const struct
    {
        int kind;
        // Picks the folder between documents and Plugin Presets: 0 the host tag, 1 a fixed name, 2
        // the manufacturer, and 7, like no listed type, none at all. The kind is independent of it
        // and picks the word further down.
        int productType;
        const char* expected;
    } cases[] = {
        { 0, 0, "documents/QRX/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor" },
        { 0, 1, "documents/Carrowmore/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor" },
        { 1, 2, "documents/Halden Music Technology/Plugin Presets/Insert Effects/Halden Music Technology - QRX - Vantor" },
        { 5, 7, "documents/Plugin Presets/Plugin/Halden Music Technology - QRX - Vantor" },
    };

    // The order of the two calls matters: without the first, which creates the folder, the call
    // with false would give an empty file, as the next test shows.
    for (const auto& c : cases)
    {
        const auto expected = folder (c.expected);
        EXPECT_EQ (getPluginPresetFolder (c.kind, c.productType, manufacturer, product, hostTag, true, folders), expected)
            << c.expected;
        EXPECT_TRUE (expected.isDirectory()) << c.expected;
        EXPECT_EQ (getPluginPresetFolder (c.kind, c.productType, manufacturer, product, hostTag, false, folders), expected)
            << "an existing folder is found without creating";
    }
}

TEST_F (ContentFoldersTest, PluginPresetFolderWithoutCreateCreatesNothing)
{
    const auto folders = standardFolders();
    // Made first so that the count of 0 below is taken in a folder that exists.
    makeFolder ("documents");

    EXPECT_EQ (getPluginPresetFolder (0, 0, manufacturer, product, hostTag, false, folders), juce::File());
    EXPECT_EQ (folder ("documents").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (ContentFoldersTest, PluginPresetFolderFailsWhenItCannotBeCreated)
{
    const auto folders = standardFolders();
    // For product type 0 the host tag is the first folder below documents, so creation already
    // fails there, and the caller gets an empty file instead of a path that does not exist.
    makeFile ("documents/QRX"); // a file where a folder must go

    EXPECT_EQ (getPluginPresetFolder (0, 0, manufacturer, product, hostTag, true, folders), juce::File());
}

TEST_F (ContentFoldersTest, HostileNamesNeverLeaveTheirFolder)
{
    const auto folders = standardFolders();
    makeFolder ("documents");

    const struct
    {
        const char* prefix;
        const char* name;
        // Type 2 uses the prefix as a folder of its own, so the second case tries "../.." there as
        // well as in the sub-path.
        int productType;
    } cases[] = {
        { "", "../../../escape", 0 },
        { "../..", "Vantor", 2 },
        { "", "/absolute", 0 },
        { "a/b", "Vantor", 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getPluginPresetFolder (0, c.productType, c.prefix, c.name, "", true, folders), juce::File()) << c.name;
        EXPECT_EQ (getSkinFolderInHome (c.prefix, c.name, "", folders), juce::File()) << c.name;
    }

    // The two counts look at both levels: a stray folder beside documents would raise the first,
    // one inside it the second. The home folder is not made in this test, so it does not count.
    EXPECT_EQ (temp.path().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "only documents exists";
    EXPECT_EQ (folder ("documents").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
