// The archive the build lays into the VST3 bundle: the same bytes the generator makes, where the
// content locations look by default, for the bundle's module and for a VST2 module beside the bundle.
#include "platform/HomeFolder.h"
#include "locations/ContentLocations.h"
#include "tests/content/GeneratedContent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
const juce::File bundleArchive { VANTOR_CONTENT_ARCHIVE };

juce::PluginDescription identity()
{
    juce::PluginDescription description;
    description.name = description.descriptiveName = "Vantor";
    description.manufacturerName = "Halden Music Technology";
    description.pluginFormatName = "QRX";
    description.isInstrument = true;
    return description;
}

StandardFolders foldersWithHome (const juce::File& home)
{
    // Only the first lookup yields a folder and the other two return an empty File, so the archive
    // has to be found through home. It is captured by value because the lambda outlives the
    // parameter.
    return { [home] { return home; }, [] { return juce::File(); }, [] { return juce::File(); } };
}
} // namespace

TEST (BundleContent, IsTheGeneratorsArchive)
{
    juce::MemoryBlock stored;
    ASSERT_TRUE (bundleArchive.loadFileAsData (stored));
    const auto& generated = GeneratedContent::get().bytes();
    // The sizes must match before memcmp, which reads generated.size() bytes from both blocks and
    // would run past a shorter stored file.
    ASSERT_EQ (stored.getSize(), generated.size());
    EXPECT_EQ (std::memcmp (stored.getData(), generated.data(), generated.size()), 0);
}

TEST (BundleContent, IsWhereTheContentLocationsLookFromEitherModule)
{
    // Climbs three folders from the archive, then steps to a sibling: C/R/x/y/archive leads to
    // C/x86_64-linux/Vantor.so.
    const auto vst3Module = juce::File (VANTOR_CONTENT_ARCHIVE)
                                .getParentDirectory()
                                .getParentDirectory()
                                .getParentDirectory()
                                .getSiblingFile ("x86_64-linux")
                                .getChildFile ("Vantor.so");
    const juce::File vst2Module { VANTOR_VST2_MODULE };

    for (const auto& module : { vst3Module, vst2Module })
    {
        const auto home = vantor::platform::bundleResourcesFolder (module);
        ContentLocations locations (foldersWithHome (home));
        const auto found = locations.findContentArchive (identity());
        EXPECT_TRUE (found.found) << module.getFullPathName();
        // Comparing the file as well as the flag rejects an archive found in some other place, and
        // shows that both modules resolve to the same one.
        EXPECT_EQ (found.file, bundleArchive) << module.getFullPathName();
    }
}
