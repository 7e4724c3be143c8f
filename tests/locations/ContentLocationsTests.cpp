/*
 * Checks the search for a product's content, preset and skin folders and for its archive, on real
 * folders in a temporary tree. The search runs over those Synths folders that exist, in path
 * order, and tries several sub-paths below them. Presets and skins then fall back to a folder in
 * home, and an archive is looked for in the content folder. A ContentLocations remembers what it
 * has found, so the tests create the root folders before they build one, and some delete folders
 * afterwards to show where an answer came from.
 */
#include "locations/ContentLocations.h"
#include "tests/locations/LocationsFixture.h"

#include <functional>

namespace
{
using ContentLocationsTest = vantor::test::LocationsFixture;

TEST_F (ContentLocationsTest, RootsAreTheExistingSynthsFolders)
{
    makeFolder ("home/Synths");
    makeFolder ("common/Tremont/REZURA/Synths");

    ContentLocations locations (standardFolders());

    // The order comes from the paths, so common precedes home although home was made first. The
    // documents root does not exist and is left out.
    EXPECT_EQ (locations.getRoots(),
               (std::vector<juce::File> { folder ("common/Tremont/REZURA/Synths"), folder ("home/Synths") }));
    EXPECT_FALSE (folder ("documents/REZURA").exists()) << "looking for roots creates nothing";
}

TEST_F (ContentLocationsTest, HomeWithoutSynthsLeavesThatRootOut)
{
    makeFolder ("home");
    // The documents root is the Synths folder below documents/REZURA, one level deeper than the
    // folder getDocumentsSynthsFolder gives.
    makeFolder ("documents/REZURA/Synths");

    ContentLocations locations (standardFolders());
    EXPECT_EQ (locations.getRoots(), std::vector<juce::File> { folder ("documents/REZURA/Synths") });
}

TEST_F (ContentLocationsTest, RootsAreSearchedInPathOrderWithoutRegardToCase)
{
    // Case-sensitively "B..." sorts before "a..."; without regard to case "a-home" comes first.
    const auto homeRoot = makeFolder ("a-home/Synths");
    const auto sharedRoot = makeFolder ("B-common/Tremont/REZURA/Synths");
    // Both roots hold a match, so the preset folder found below tells which root was searched
    // first.
    makeFolder ("a-home/Synths/Vantor/Presets");
    makeFolder ("B-common/Tremont/REZURA/Synths/Vantor/Presets");

    // Replaces the fixture's home for this test. The docs folder passed below is never made, so
    // only the two roots under test remain.
    vantor::test::ScopedEnvironmentVariable home ("REZURA_HOME", folder ("a-home").getFullPathName().toStdString());
    ContentLocations locations (vantor::test::testFolders (folder ("docs"), folder ("B-common")));

    EXPECT_EQ (locations.getRoots(), (std::vector<juce::File> { homeRoot, sharedRoot }));
    EXPECT_EQ (locations.findPresetFolder (identity()), folder ("a-home/Synths/Vantor/Presets"));
}

// The candidates of the root search, in the order in which they are tried, for each lookup's leaf.
TEST_F (ContentLocationsTest, CandidateOrder)
{
    using Lookup = std::function<juce::File (ContentLocations&)>;

    const struct
    {
        const char* leaf;
        // Takes the object as a parameter because every combination of lookup and row runs on a
        // new one.
        Lookup lookup;
    } lookups[] = {
        { "Content", [] (ContentLocations& l) { return l.findContentFolder (identity()); } },
        { "Presets", [] (ContentLocations& l) { return l.findPresetFolder (identity()); } },
        { "Plugin Skins", [] (ContentLocations& l) { return l.findSkinFolder (identity()); } },
    };

    // Folders below the root home/Synths; the expected result is the first of them.
    const std::vector<juce::String> candidateOrder[] = {
        { "Instruments/Halden Music Technology - QRX - Vantor", "Halden Music Technology - QRX - Vantor", "Vantor" },
        { "Halden Music Technology - QRX - Vantor", "Vantor" },
        { "Vantor" },
        { "Insert Effects/Halden Music Technology - QRX - Vantor", "Vantor" }, // the wrong kind is no candidate
    };

    for (const auto& l : lookups)
    {
        // The first three rows each leave out the winner of the row before, so the search has to
        // move on from the kind folder with the sub-path, to the sub-path alone, to the bare
        // product name.
        for (const auto& present : candidateOrder)
        {
            SCOPED_TRACE (juce::String (l.leaf) + " under " + present.front());
            // A tree and an object of its own for each row, since a remembered hit from an earlier
            // row would hide the order of the search.
            vantor::test::TempFolder tree;
            vantor::test::ScopedEnvironmentVariable home ("REZURA_HOME",
                                                          tree.file ("home").getFullPathName().toStdString());

            for (const auto& p : present)
                ASSERT_TRUE (tree.file ("home/Synths/" + p + "/" + l.leaf).createDirectory().wasOk());

            // There is no shared folder and the documents folder is not on disk, so home/Synths is
            // the single root and the order of candidates alone decides.
            ContentLocations locations (vantor::test::testFolders (tree.file ("documents"), {}));
            // In the Insert Effects row the first entry is a decoy, because identity() is an
            // instrument. The hit expected there is the last entry, Vantor.
            const auto expectedFirst = present.front().startsWith ("Insert Effects") ? present.back() : present.front();
            EXPECT_EQ (l.lookup (locations), tree.file ("home/Synths/" + expectedFirst + "/" + l.leaf));
        }
    }
}

TEST_F (ContentLocationsTest, ProductWithoutManufacturerUsesHostTagAndName)
{
    // Without a manufacturer the sub-path shrinks to "QRX - Vantor", and the kind folder still
    // goes in front of it.
    makeFolder ("home/Synths/Instruments/QRX - Vantor/Presets");
    ContentLocations locations (standardFolders());

    EXPECT_EQ (locations.findPresetFolder (0, "", product, hostTag),
               folder ("home/Synths/Instruments/QRX - Vantor/Presets"));
}

TEST_F (ContentLocationsTest, PresetAndSkinFoldersFallBackToTheHomeFolder)
{
    // The root exists but holds nothing for the product, so both lookups must get past it to the
    // home folders, which lie beside Synths and not below it.
    makeFolder ("home/Synths");
    makeFolder ("home/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor");
    makeFolder ("home/Plugin Skins/Halden Music Technology - QRX - Vantor");
    ContentLocations locations (standardFolders());

    EXPECT_EQ (locations.findPresetFolder (identity()),
               folder ("home/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor"));
    EXPECT_EQ (locations.findSkinFolder (identity()),
               folder ("home/Plugin Skins/Halden Music Technology - QRX - Vantor"));
    // Kind 1 belongs under Insert Effects, which was not made here. The instrument's folder of the
    // same name must not be handed out in its place.
    EXPECT_EQ (locations.findPresetFolder (1, manufacturer, product, hostTag), juce::File())
        << "an effect has its own folder";
}

TEST_F (ContentLocationsTest, ContentFolderNeedsAnArchiveElseContentLeafIsUsed)
{
    const struct
    {
        const char* description;
        // Created as empty files together with their parent folders, so an archive is recognised
        // without any content in it. The files named x are there only to bring their folder into
        // being.
        std::vector<const char*> files; // below home/Synths
        const char* expected; // below home/Synths, or empty
    } cases[] = {
        { "archive in the named folder", { "Vantor/Vantor.big", "Vantor/Content/x" }, "Vantor" },
        { "any archive counts", { "Vantor/Other.big" }, "Vantor" },
        { "no archive: Content under the sub-path",
          { "Vantor/readme.txt", "Halden Music Technology - QRX - Vantor/Content/x" },
          "Halden Music Technology - QRX - Vantor/Content" },
        { "archives in subfolders do not count", { "Vantor/deeper/Vantor.big" }, "" },
        { "a folder named like an archive does not count", { "Vantor/Folder.big/x" }, "" },
        { "nothing", {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        vantor::test::TempFolder tree;
        vantor::test::ScopedEnvironmentVariable home ("REZURA_HOME", tree.file ("home").getFullPathName().toStdString());
        // Made separately because the last row creates no file and would otherwise run without any
        // root.
        ASSERT_TRUE (tree.file ("home/Synths").createDirectory().wasOk());

        for (auto* f : c.files)
            ASSERT_TRUE (tree.file (juce::String ("home/Synths/") + f).create().wasOk());

        ContentLocations locations (vantor::test::testFolders (tree.file ("documents"), {}));
        // An empty entry has to become an empty file: appended to home/Synths/ it would name the
        // root itself.
        const auto expected = juce::String (c.expected).isEmpty()
                                  ? juce::File()
                                  : tree.file (juce::String ("home/Synths/") + c.expected);
        EXPECT_EQ (locations.findContentFolder (identity()), expected);
    }
}

TEST_F (ContentLocationsTest, HitsAreCachedAndMissesAreNot)
{
    makeFolder ("home/Synths");
    ContentLocations locations (standardFolders());

    using Lookup = std::function<juce::File()>;
    const struct
    {
        const char* folder;
        Lookup lookup;
    } cases[] = {
        { "home/Synths/Vantor/Content", [&] { return locations.findContentFolder (identity()); } },
        { "home/Synths/Vantor/Presets", [&] { return locations.findPresetFolder (identity()); } },
        { "home/Synths/Vantor/Plugin Skins", [&] { return locations.findSkinFolder (identity()); } },
    };

    // Each row starts with a miss although the row before ended with a hit for the same product,
    // so what is remembered for one sort of folder must not answer for another.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.lookup(), juce::File()) << c.folder;

        const auto created = makeFolder (c.folder);
        EXPECT_EQ (c.lookup(), created) << "a miss is looked up again: " << c.folder;

        ASSERT_TRUE (created.deleteRecursively());
        // The folder is gone from the disk, so this answer can only come from memory. A caller can
        // therefore receive a path that no longer exists.
        EXPECT_EQ (c.lookup(), created) << "a hit is remembered: " << c.folder;
    }
}

TEST_F (ContentLocationsTest, IdentityAndDirectFormsShareTheCache)
{
    makeFolder ("home/Synths/Vantor/Presets");
    ContentLocations locations (standardFolders());

    // These four values are the ones identity() carries, so both forms lead to the same key. With
    // the folder deleted in between, the second answer must come from the entry the first one
    // left.
    EXPECT_EQ (locations.findPresetFolder (0, manufacturer, product, hostTag), folder ("home/Synths/Vantor/Presets"));
    ASSERT_TRUE (folder ("home/Synths/Vantor").deleteRecursively());
    EXPECT_EQ (locations.findPresetFolder (identity()), folder ("home/Synths/Vantor/Presets"));
}

TEST_F (ContentLocationsTest, ContentArchiveIsInTheContentFolder)
{
    makeFile ("home/Synths/Vantor/Vantor.big");
    makeFile ("home/Synths/Strings/Strings.big");
    ContentLocations locations (standardFolders());

    const auto own = locations.findContentArchive (identity());
    EXPECT_TRUE (own.found);
    EXPECT_EQ (own.file, folder ("home/Synths/Vantor/Vantor.big"));

    // The extra name replaces both the folder and the file name, giving Strings/Strings.big.
    // Vantor was found for the same identity just before, and that answer must not come back here.
    const auto overridden = locations.findContentArchive (identity(), "Strings");
    EXPECT_TRUE (overridden.found);
    EXPECT_EQ (overridden.file, folder ("home/Synths/Strings/Strings.big"));
}

TEST_F (ContentLocationsTest, NoContentFolderMeansNoArchivePath)
{
    makeFolder ("home/Synths");
    ContentLocations locations (standardFolders());

    const auto archive = locations.findContentArchive (identity());
    // Both members are checked, since found alone would not notice a path like /Vantor.big, made
    // by joining the archive's name onto an empty folder.
    EXPECT_FALSE (archive.found);
    EXPECT_EQ (archive.file, juce::File()) << "never a file at the file system's root";
}

TEST_F (ContentLocationsTest, ArchiveInsideTheBundleWhenNothingIsConfigured)
{
    // An installed bundle: the module and the resources the build lays out beside it.
    makeFile ("plugins/Vantor.vst3/Contents/x86_64-linux/Vantor.so");
    makeFile ("plugins/Vantor.vst3/Contents/Resources/Synths/Vantor/Vantor.big");

    // The fixture has set the variable, so it is removed for this test. The home function below
    // goes straight to the bundle, which keeps the settings of whoever runs the test out of it.
    vantor::test::ScopedEnvironmentVariable noHome ("REZURA_HOME", std::nullopt);
    // The module lies in Contents/x86_64-linux, so its resources are in the neighbouring
    // Contents/Resources. That folder acts as home, and its Synths folder becomes the root.
    const auto module = folder ("plugins/Vantor.vst3/Contents/x86_64-linux/Vantor.so");
    ContentLocations locations (vantor::test::testFolders (
        folder ("documents"), {}, [module] { return vantor::platform::bundleResourcesFolder (module); }));

    const auto archive = locations.findContentArchive (identity());
    EXPECT_TRUE (archive.found);
    EXPECT_EQ (archive.file, folder ("plugins/Vantor.vst3/Contents/Resources/Synths/Vantor/Vantor.big"));
}
} // namespace
