#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <optional>

// The update check of an instance. This build has no update service: a check is never started and
// nothing touches the network; what the editor asks of the checker (the pending offer, clearing it,
// being reminded later) works on the settings file as it will with a service.
class PluginWrapperUpdateChecker
{
public:
    static constexpr juce::int64 kCheckIntervalMs = 604800LL * 1000;
    static constexpr const char* kRunningVersion = "1.1.0";

    struct UpdateInfo
    {
        juce::String title, version, shortVersion, downloadUrl, releaseNotesLink, releaseNotes, publicationDate;
        bool operator== (const UpdateInfo&) const = default;
    };

    PluginWrapperUpdateChecker (juce::ApplicationProperties& settings, const juce::String& productText);

    // Asks for a check when forced or when one is due. Without an update service nothing is fetched.
    void checkForUpdates (bool force);
    // Whether the last check is more than a week ago (or none is recorded).
    bool isCheckDue() const;
    // Records now as the last check, so that the next one is a week away; false when the file was not saved.
    bool remindLater();

    void clearUpdateInfo() { updateInfo.reset(); }
    const std::optional<UpdateInfo>& getUpdateInfo() const noexcept { return updateInfo; }

    const juce::String& getProductText() const noexcept { return productText; }
    // How many checks were asked for and found due (none of them reaches a service).
    int getCheckRequests() const noexcept { return checkRequests.load(); }

private:
    juce::ApplicationProperties& settings;
    const juce::String productText;
    std::optional<UpdateInfo> updateInfo;
    std::atomic<int> checkRequests { 0 };
};
