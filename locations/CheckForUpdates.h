#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// A parsed version text: major, minor, patch, build, each 0 unless given ("1.1" is 1.1.0.0).
struct UpdateVersion
{
    std::array<juce::uint32, 4> parts {};

    static UpdateVersion parse (const juce::String& text);
    bool operator<(const UpdateVersion& other) const noexcept { return parts < other.parts; }
};

// Fetches the bytes of an address. The update check reaches the network only through this seam.
class UpdateTransport
{
public:
    virtual ~UpdateTransport() = default;

    // At most `cut` bytes are kept: reading stops at the first piece that reaches it. Nothing when no
    // connection opens within `timeoutMs` or nothing arrives. `shouldStop` is asked between pieces.
    virtual std::optional<juce::MemoryBlock> fetch (const juce::URL& address, std::size_t cut, int timeoutMs,
                                                    const std::function<bool()>& shouldStop) = 0;
};

// JUCE's URL streams, without redirects (a redirect could leave https or the configured host).
class JuceUrlTransport : public UpdateTransport
{
public:
    std::optional<juce::MemoryBlock> fetch (const juce::URL& address, std::size_t cut, int timeoutMs,
                                            const std::function<bool()>& shouldStop) override;
};

// Whether the update check and the editor may use `address`: https, the same host as `allowedHost` (an
// address whose host is compared, case ignored), no user information, nothing but printable ASCII.
bool isAllowedRemoteAddress (const juce::String& address, const juce::String& allowedHost);

// The host part of an https address; empty when the text is no well-formed https address.
juce::String httpsHostOf (const juce::String& address);

// Looks for newer versions of the product in an update feed, at most once a week, on a thread of its own.
class CheckForUpdates
{
public:
    static constexpr juce::int64 checkIntervalMs = 604800LL * 1000;
    static constexpr std::size_t feedCut = 20480;
    static constexpr std::size_t releaseNotesLimit = 64 * 1024;
    static constexpr int timeoutMs = 5000;
    static constexpr int stopWaitMs = 10000;

    enum Result : int
    {
        NothingReceived = 0,
        InvalidFeed = 1,
        NoResultYet = 4,
        NoUpdate = 5,
        UpdateFound = 6
    };

    struct UpdateInfo
    {
        juce::String title, version, shortVersion, downloadUrl, releaseNotesLink, releaseNotes, publicationDate;
        bool operator== (const UpdateInfo&) const = default;
    };

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The feed; an empty address means no feed is configured and nothing is fetched.
        virtual juce::URL getFeedUrl() = 0;
        virtual juce::String getPlatform() { return "win64"; }
        virtual juce::String getCurrentVersion() = 0;
        virtual bool isNewerVersion (const juce::String& current, const juce::String& candidate)
        {
            return UpdateVersion::parse (current) < UpdateVersion::parse (candidate);
        }
        virtual void onCheckStarted (void*) {}
        virtual void onNoUpdate() {}
        virtual void onUpdateAvailable (const UpdateInfo& info) = 0;
        virtual void onCheckFailed (int) {}
    };

    // The outcome of reading a feed.
    struct FeedResult
    {
        int code = NoResultYet;
        UpdateInfo info;
    };

    // Picks the newest entry for the delegate's platform that is newer than its running version.
    static FeedResult parseFeed (const juce::MemoryBlock& feed, Delegate& delegate);

    // `transport`: how addresses are fetched (JUCE's URL streams when null).
    explicit CheckForUpdates (juce::ApplicationProperties& settings, std::shared_ptr<UpdateTransport> transport = {});
    // Stops a running check and waits for its thread: no check outlives its owner.
    ~CheckForUpdates();

    // Starts a check unless one runs or the delegate has no feed. Results reach the delegate on the
    // message thread.
    void startCheck (Delegate& delegate, void* caller = nullptr);
    bool isCheckRunning() const noexcept { return thread != nullptr; }

    bool isCheckDue() const;
    bool remindLater();

private:
    class CheckThread;

    juce::ApplicationProperties& settings;
    std::shared_ptr<UpdateTransport> transport;
    std::unique_ptr<CheckThread> thread;
};
