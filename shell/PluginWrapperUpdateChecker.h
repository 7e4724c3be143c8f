#pragma once

#include "runtime/Property.h"
#include "runtime/Signal.h"
#include "locations/CheckForUpdates.h"

#include <atomic>
#include <optional>

// The update check of an instance: the product's feed, platform and running version, and the offer the
// editor shows. The feed's base address is a user setting, empty by default: without it no check is
// started and nothing touches the network.
class PluginWrapperUpdateChecker : public CheckForUpdates::Delegate
{
public:
    static constexpr juce::int64 kCheckIntervalMs = CheckForUpdates::checkIntervalMs;
    static constexpr const char* kRunningVersion = "1.1.0";

    using UpdateInfo = CheckForUpdates::UpdateInfo;

    // `transport`: how the feed is fetched (JUCE's URL streams when null).
    PluginWrapperUpdateChecker (juce::ApplicationProperties& settings, const juce::String& productText,
                                std::shared_ptr<UpdateTransport> transport = {});

    // Starts a check when forced or when one is due, and only when a feed is configured.
    void checkForUpdates (bool force);
    // Whether the last check is more than a week ago (or none is recorded).
    bool isCheckDue() const { return checker.isCheckDue(); }
    // Records now as the last check, so that the next one is a week away; false when the file was not saved.
    bool remindLater() { return checker.remindLater(); }
    bool isCheckRunning() const noexcept { return checker.isCheckRunning(); }

    void clearUpdateInfo() { updateInfo.set (std::nullopt); }
    std::optional<UpdateInfo> getUpdateInfo() const { return updateInfo.get(); }

    // The pending offer; the editor follows it.
    ConstProperty<std::optional<UpdateInfo>, PluginWrapperUpdateChecker, LockingPolicies::RecursiveMutexLocking> updateInfo;
    // Emitted when a check ends without an offer: the failure code, or nothing when no newer version exists.
    Signal<std::optional<int>, LockingPolicies::RecursiveMutexLocking> checkFinished;

    const juce::String& getProductText() const noexcept { return productText; }
    // How many checks were asked for and found due (with or without a feed to ask).
    int getCheckRequests() const noexcept { return checkRequests.load(); }

    // The configured base address of the feed ("https://host"); empty when none is set.
    juce::String getFeedBaseAddress() const;

    // CheckForUpdates::Delegate
    juce::URL getFeedUrl() override;
    juce::String getPlatform() override;
    juce::String getCurrentVersion() override { return kRunningVersion; }
    void onNoUpdate() override;
    void onUpdateAvailable (const UpdateInfo& info) override;
    void onCheckFailed (int code) override;

private:
    juce::ApplicationProperties& settings;
    const juce::String productText;
    std::atomic<int> checkRequests { 0 };
    CheckForUpdates checker; // last: its thread ends before anything it reports to goes
};
