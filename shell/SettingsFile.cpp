#include "shell/SettingsFile.h"

#include "platform/XmlMarkupCheck.h"

namespace
{
constexpr int kSaveDelayMs = 1000;
// Far more than the few values the settings hold; a larger file is not one the plug-in wrote.
constexpr juce::int64 kLargestSettingsFile = 1 << 20;
constexpr int kDeepestSettingsNesting = 32;

// JUCE reads the settings file with its XML parser when a value is first asked for. A file that parser could
// not finish (damaged, or edited by hand) is moved aside first, next to it with ".unreadable" added to its
// name: the instance starts with default settings instead of hanging the host, and nothing of the file is lost.
void setAsideUnreadableSettings (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    if (file.getSize() <= kLargestSettingsFile
        && parseCheckedXml (file.loadFileAsString(), kDeepestSettingsNesting) != nullptr)
        return;

    file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable"));
}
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
    const auto options = makeSettingsFileOptions (productName);
    setAsideUnreadableSettings (options.getDefaultFile());
    settings->setStorageParameters (options);
    return settings;
}
