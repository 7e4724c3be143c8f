/*
 * Picks the product's home folder from the first source that yields an absolute path, and derives
 * a resources folder from a module's location when none does. Both configured sources pass through
 * absolutePathOrEmpty, so an unusable value leads on to the next source instead of ending the
 * search. The resulting folder is not checked for existence.
 */
#include "platform/HomeFolder.h"

#include "platform/Utf8Text.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vantor::platform
{
namespace
{
juce::String absolutePathOrEmpty (const juce::String& text)
{
    const auto path = text.trim();
    return juce::File::isAbsolutePath (path) ? path : juce::String();
}

juce::String homePathFromEnvironment()
{
    if (const char* value = std::getenv ("REZURA_HOME"))
        return absolutePathOrEmpty (textFromUtf8 (value));

    return {};
}

juce::String homePathFromSettingFile()
{
    const auto file = homePathSettingFile (juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    if (! file.existsAsFile())
        return {};

    juce::StringArray lines;
    file.readLines (lines);
    // Only the first line counts: if it is blank, a path on a later line is ignored.
    return lines.isEmpty() ? juce::String() : absolutePathOrEmpty (lines[0]);
}
} // namespace

juce::String configuredHomePath()
{
    if (auto path = homePathFromEnvironment(); path.isNotEmpty())
        return path;

    return homePathFromSettingFile();
}

juce::File homePathSettingFile (const juce::File& userHome)
{
    return userHome.getChildFile (".config").getChildFile ("Tremont").getChildFile ("REZURA").getChildFile (
        "HomePath64");
}

juce::File homeFolder()
{
    if (auto path = configuredHomePath(); path.isNotEmpty())
        return juce::File (path);

    return bundleResourcesFolder (loadedModuleFile());
}

juce::File loadedModuleFile()
{
    Dl_info info {};

    // Looking up an address inside this library names the library itself, not the host program
    // that loaded it.
    if (dladdr (reinterpret_cast<const void*> (&loadedModuleFile), &info) == 0 || info.dli_fname == nullptr)
        return {};

    // The main executable may be named relative to the working folder it was started from.
    const auto name = textFromUtf8 (info.dli_fname);
    return juce::File::isAbsolutePath (name) ? juce::File (name)
                                             : juce::File::getCurrentWorkingDirectory().getChildFile (name);
}

juce::File bundleResourcesFolder (const juce::File& moduleFile)
{
    // Keeps an unknown module from turning into a made-up path; homeFolder then returns an empty
    // file.
    if (moduleFile == juce::File())
        return {};

    const auto architectureFolder = moduleFile.getParentDirectory();
    const auto contentsFolder = architectureFolder.getParentDirectory();

    // The test looks exactly two levels above the module and is case-sensitive.
    if (contentsFolder.getFileName() == "Contents")
        return contentsFolder.getChildFile ("Resources");

    return architectureFolder.getChildFile ("Vantor.vst3").getChildFile ("Contents").getChildFile ("Resources");
}
} // namespace vantor::platform
