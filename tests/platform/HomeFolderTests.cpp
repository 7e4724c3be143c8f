/*
 * Checks how the home folder is chosen: first REZURA_HOME, then the first line of a setting file
 * in the user's home, then the Resources folder of the bundle around the loaded module. The table
 * test points HOME at a temporary user folder, so the real user's setting file plays no part. The
 * remaining tests take the pieces one at a time.
 */
#include "platform/HomeFolder.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

using vantor::platform::bundleResourcesFolder;
using vantor::platform::homeFolder;
using vantor::test::ScopedEnvironmentVariable;
using vantor::test::TempFolder;

namespace
{
// A user home with (optionally) the home-path setting file, and the environment variable set or not.
struct HomeCase
{
    const char* description;
    // No value leaves the variable unset, while "" sets it to an empty text. Both must lead on to
    // the setting file.
    std::optional<std::string> environment; // "@" is replaced by the temporary folder
    std::optional<std::string> settingText; // "@" likewise
    const char* expected; // "@..." below the temporary folder, "bundle" for the fallback
};

std::string expand (const std::string& text, const juce::File& base)
{
    // The temporary folder's path is known only at run time, so the table writes '@' for it. Text
    // without one, such as relative/home, passes unchanged.
    return juce::String (text).replace ("@", base.getFullPathName()).toStdString();
}

TEST (HomeFolder, FollowsEnvironmentThenSettingFileThenBundle)
{
    // Only the first line of the setting file counts: the second row ignores what follows it, and
    // in the sixth an empty first line leads to the bundle, not to @/second.
    const HomeCase cases[] = {
        { "environment wins", "@/env", "@/setting\n", "@/env" },
        { "setting file when no environment", std::nullopt, "@/setting\n@/second line\n", "@/setting" },
        { "setting line is trimmed", std::nullopt, "  @/setting \r\n", "@/setting" },
        { "relative environment is ignored", "relative/home", "@/setting", "@/setting" },
        { "empty environment is ignored", "", "@/setting", "@/setting" },
        { "empty first line is absent", std::nullopt, "\n@/second", "bundle" },
        { "relative setting is absent", std::nullopt, "relative/home", "bundle" },
        { "nothing configured", std::nullopt, std::nullopt, "bundle" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        TempFolder temp;
        const auto userHome = temp.file ("user");
        ASSERT_TRUE (userHome.createDirectory());

        if (c.settingText)
        {
            // The new user home is empty, so the folders above the setting file have to be made
            // before it is written.
            const auto setting = vantor::platform::homePathSettingFile (userHome);
            ASSERT_TRUE (setting.getParentDirectory().createDirectory());
            ASSERT_TRUE (setting.replaceWithText (expand (*c.settingText, temp.path())));
        }

        ScopedEnvironmentVariable home ("HOME", userHome.getFullPathName().toStdString());
        ScopedEnvironmentVariable rezura (
            "REZURA_HOME", c.environment ? std::optional (expand (*c.environment, temp.path())) : std::nullopt);

        // The module here is the test program, whose place depends on the build, so the fallback
        // is computed and not spelled out.
        const auto expected = std::string (c.expected) == "bundle"
                                  ? bundleResourcesFolder (vantor::platform::loadedModuleFile())
                                  : juce::File (expand (c.expected, temp.path()));
        EXPECT_EQ (homeFolder().getFullPathName(), expected.getFullPathName());
    }
}

TEST (HomeFolder, IsReadAgainAtEveryCall)
{
    TempFolder temp;
    ScopedEnvironmentVariable first ("REZURA_HOME", temp.file ("one").getFullPathName().toStdString());
    EXPECT_EQ (homeFolder(), temp.file ("one"));

    // Changes the variable between two calls in one process, so an answer kept from the first call
    // would show.
    ScopedEnvironmentVariable second ("REZURA_HOME", temp.file ("two").getFullPathName().toStdString());
    EXPECT_EQ (homeFolder(), temp.file ("two"));
}

TEST (HomeFolder, SettingFileLivesBelowTheUserConfigFolder)
{
    EXPECT_EQ (vantor::platform::homePathSettingFile (juce::File ("/home/someone")).getFullPathName(),
               "/home/someone/.config/Tremont/REZURA/HomePath64");
}

TEST (HomeFolder, BundleResourcesFolderOfAModule)
{
    // The third module lies outside a bundle: libVantor.so loses its "lib" and its extension, and
    // the bundle Vantor.vst3 beside it is assumed.
    const struct
    {
        const char* module;
        const char* resources;
    } cases[] = {
        { "/plugins/Vantor.vst3/Contents/x86_64-linux/Vantor.so", "/plugins/Vantor.vst3/Contents/Resources" },
        { "/home/u/.vst3/Vantor.vst3/Contents/x86_64-linux/Vantor.so", "/home/u/.vst3/Vantor.vst3/Contents/Resources" },
        { "/plugins/libVantor.so", "/plugins/Vantor.vst3/Contents/Resources" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (bundleResourcesFolder (juce::File (c.module)).getFullPathName(), c.resources) << c.module;

    // An unknown module gives an empty file, not a path made from nothing.
    EXPECT_EQ (bundleResourcesFolder (juce::File()), juce::File());
}

TEST (HomeFolder, LoadedModuleIsTheFileHoldingOurCode)
{
    // Linked statically into this test program, the code's module is the program itself.
    EXPECT_EQ (vantor::platform::loadedModuleFile().getFullPathName(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
}
} // namespace
