#include "shell/SettingsFile.h"

namespace
{
constexpr int kSaveDelayMs = 1000;
} // namespace

juce::PropertiesFile::Options makeSettingsFileOptions (const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = juce::File::createLegalFileName (productName);
    options.filenameSuffix = "settings";
#if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; configuration belongs under ~/.config.
    options.folderName = ".config/Corvane";
#else
    options.folderName = "Corvane";
#endif
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = kSaveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    return options;
}

std::unique_ptr<juce::ApplicationProperties> makeSettingsFile (const juce::String& productName)
{
    auto settings = std::make_unique<juce::ApplicationProperties>();
    settings->setStorageParameters (makeSettingsFileOptions (productName));
    return settings;
}
