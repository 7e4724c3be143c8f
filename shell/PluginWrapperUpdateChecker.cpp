#include "shell/PluginWrapperUpdateChecker.h"

#include "shell/SettingsFile.h"

PluginWrapperUpdateChecker::PluginWrapperUpdateChecker (juce::ApplicationProperties& s, const juce::String& product)
    : settings (s), productText (product)
{
}

void PluginWrapperUpdateChecker::checkForUpdates (bool force)
{
    if (force || isCheckDue())
        ++checkRequests; // no update service is configured: the check ends here
}

bool PluginWrapperUpdateChecker::isCheckDue() const
{
    auto* file = settings.getUserSettings();
    const auto last = file != nullptr ? file->getValue (SettingsKeys::lastUpdateCheck).getLargeIntValue() : 0;
    return juce::Time::currentTimeMillis() - last > kCheckIntervalMs;
}

bool PluginWrapperUpdateChecker::remindLater()
{
    auto* file = settings.getUserSettings();
    if (file == nullptr)
        return false;
    file->setValue (SettingsKeys::lastUpdateCheck, juce::String (juce::Time::currentTimeMillis()));
    return file->saveIfNeeded();
}
