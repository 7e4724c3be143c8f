/*
 * Starts update checks, builds the feed's address from the settings and publishes results.
 * checkForUpdates hands this object to the checker, and the on... methods turn an outcome into
 * updateInfo, which holds an offer or nothing.
 */
#include "shell/PluginWrapperUpdateChecker.h"

#include "shell/SettingsFile.h"

PluginWrapperUpdateChecker::PluginWrapperUpdateChecker (juce::ApplicationProperties& s, const juce::String& product,
                                                        std::shared_ptr<UpdateTransport> transport)
    : settings (s), productText (product), checker (s, std::move (transport))
{
}

void PluginWrapperUpdateChecker::checkForUpdates (bool force)
{
    // A forced check skips the due test; a request dropped here is not counted.
    if (! force && ! isCheckDue())
        return;

    ++checkRequests;
    checker.startCheck (*this);
}

juce::String PluginWrapperUpdateChecker::getFeedBaseAddress() const
{
    auto* file = settings.getUserSettings();
    return file != nullptr ? file->getValue (SettingsKeys::updateFeedAddress).trim() : juce::String();
}

juce::URL PluginWrapperUpdateChecker::getFeedUrl()
{
    const auto base = getFeedBaseAddress();

    // An address without an https host yields an empty URL.
    if (httpsHostOf (base).isEmpty())
        return {};

    // Trailing slashes are trimmed before joining, so "Vantor" ends in "/Plugins/Vantor.xml" after
    // a single slash.
    const auto fileName = juce::File::createLegalFileName (productText) + ".xml";
    return juce::URL (base.trimCharactersAtEnd ("/") + "/Plugins/" + fileName);
}

juce::String PluginWrapperUpdateChecker::getPlatform()
{
#if defined(__aarch64__)
    return "linux-arm64";
#else
    return "linux-x64";
#endif
}

void PluginWrapperUpdateChecker::onNoUpdate()
{
    updateInfo.set (std::nullopt);
    // An empty value means the check ended without an error code.
    checkFinished.emit (std::nullopt);
}

void PluginWrapperUpdateChecker::onUpdateAvailable (const UpdateInfo& info)
{
    updateInfo.set (info);
}

void PluginWrapperUpdateChecker::onCheckFailed (int code)
{
    updateInfo.set (std::nullopt);
    checkFinished.emit (std::optional<int> (code));
}
