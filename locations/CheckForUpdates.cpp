/*
 * Checks an update feed over https on a background thread and tells a delegate on the message
 * thread what came of it. startCheck creates a CheckThread, whose run() fetches the feed through
 * the transport, has parseFeed choose an entry and may fetch release notes; handleAsyncUpdate then
 * joins the thread and calls the delegate. The owner's thread pointer marks a running check and
 * stays set until that hand-over, not merely until run() returns. The result needs no lock: the
 * thread writes it before triggering the update, and the message thread reads it afterwards.
 */
#include "locations/CheckForUpdates.h"

#include "platform/OsThreadName.h"
#include "platform/Utf8Text.h"
#include "platform/XmlMarkupCheck.h"

#include <sstream>

namespace
{
constexpr const char* lastUpdateCheckKey = "lastUpdateCheck";
constexpr int pieceSize = 1024;
} // namespace

UpdateVersion UpdateVersion::parse (const juce::String& text)
{
    UpdateVersion version;
    std::istringstream stream (text.toStdString());

    // Stops at the first part that is missing or not a number and leaves the rest 0: "2.x.7"
    // becomes 2.0.0.0.
    for (std::size_t i = 0; i < version.parts.size(); ++i)
    {
        if (i > 0)
        {
            char separator = 0;
            if (! (stream >> separator))
                break;
        }

        unsigned long value = 0;
        if (! (stream >> value))
            break;

        version.parts[i] = (juce::uint32) value;
    }

    return version;
}

juce::String httpsHostOf (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("https://"))
        return {};

    for (auto c : address)
        if (c <= 0x20 || c >= 0x7f)
            return {};

    const auto rest = address.substring (8);
    // Cutting at all three characters also keeps out a query or fragment that follows the host
    // without a '/'.
    const auto hostAndPort = rest.upToFirstOccurrenceOf ("/", false, false)
                                 .upToFirstOccurrenceOf ("?", false, false)
                                 .upToFirstOccurrenceOf ("#", false, false);

    if (hostAndPort.isEmpty() || hostAndPort.containsChar ('@') || hostAndPort.containsChar ('\\'))
        return {};

    // The port is dropped, so addresses that differ just in port count as having the same host.
    const auto host = hostAndPort.upToFirstOccurrenceOf (":", false, false);
    return host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ? host.toLowerCase()
                                                                                                  : juce::String();
}

bool isAllowedRemoteAddress (const juce::String& address, const juce::String& allowedHost)
{
    const auto host = httpsHostOf (address);
    // Two malformed addresses both give an empty host and would compare equal without the
    // emptiness test.
    return host.isNotEmpty() && host == httpsHostOf (allowedHost);
}

std::optional<juce::MemoryBlock> JuceUrlTransport::fetch (const juce::URL& address, std::size_t cut, int timeoutMs,
                                                          const std::function<bool()>& shouldStop)
{
    auto stream = address.createInputStream (
        juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
            .withConnectionTimeoutMs (timeoutMs)
            .withNumRedirectsToFollow (0)
            .withProgressCallback ([&shouldStop] (int, int) { return ! shouldStop(); }));

    if (stream == nullptr)
        return std::nullopt;

    juce::MemoryBlock data;
    char piece[pieceSize];

    // The size is tested before a read, not after, so the data may end past the cut: at 20479 of
    // 20480 bytes, another full piece brings it to 21503. A caller with a hard limit has to trim.
    while (! stream->isExhausted() && data.getSize() < cut && ! shouldStop())
    {
        const auto read = stream->read (piece, pieceSize);
        if (read <= 0)
            break;
        data.append (piece, (std::size_t) read);
    }

    if (data.getSize() == 0)
        return std::nullopt;

    return data;
}

CheckForUpdates::FeedResult CheckForUpdates::parseFeed (const juce::MemoryBlock& feed, Delegate& delegate)
{
    FeedResult result;
    // A feed comes from the network: markup the parser could not finish, or nesting deeper than a feed has,
    // is an invalid feed.
    constexpr int deepestFeedNesting = 32;
    const auto document = parseCheckedXml (feed.toString(), deepestFeedNesting);

    if (document == nullptr || ! document->hasTagName ("rss") || document->getChildByName ("channel") == nullptr)
    {
        result.code = InvalidFeed;
        return result;
    }

    result.code = NoUpdate;
    // The bar starts at the running version and rises with each accepted entry, so the order of
    // the feed doesn't matter: from 1.0, entries 1.2, 1.1 and 1.3 give 1.2, a skip, then 1.3.
    // Under the default comparison, which is strict, the first of two equal versions stays.
    auto best = delegate.getCurrentVersion();
    const auto platform = delegate.getPlatform();

    for (auto* item : document->getChildByName ("channel")->getChildWithTagNameIterator ("item"))
    {
        const auto text = [item] (const char* tag)
        {
            const auto* child = item->getChildByName (tag);
            return child != nullptr ? child->getAllSubText().trim() : juce::String();
        };

        const auto* enclosure = item->getChildByName ("enclosure");
        const auto attribute = [enclosure] (const char* name)
        { return enclosure != nullptr ? enclosure->getStringAttribute (name) : juce::String(); };

        const auto version = attribute ("sparkle:version");
        auto shortVersion = attribute ("sparkle:shortVersionString");
        if (shortVersion.isEmpty())
            shortVersion = version;

        if (attribute ("qrx:platform") == platform && delegate.isNewerVersion (best, version))
        {
            best = version;
            // The values follow the field order of UpdateInfo; the empty one is releaseNotes,
            // which check() fills in later.
            result.info = UpdateInfo {
                text ("title"),  version, shortVersion, attribute ("url"), text ("sparkle:releaseNotesLink"), {},
                text ("pubDate")
            };
            result.code = UpdateFound;
        }
    }

    return result;
}

// Fetches and reads the feed, then hands the result to the message thread.
class CheckForUpdates::CheckThread : public juce::Thread, private juce::AsyncUpdater
{
public:
    static constexpr const char* osThreadName = "Update check";
    static_assert (fitsOsThreadName (osThreadName));

    CheckThread (CheckForUpdates& o, Delegate& d, juce::URL address)
        : juce::Thread ("Check for updates"), owner (o), delegate (d), feed (std::move (address))
    {
        platform = delegate.getPlatform();
        currentVersion = delegate.getCurrentVersion();
    }

    // Drops a result that is still queued, so the callback can't run on a destroyed object.
    ~CheckThread() override { cancelPendingUpdate(); }

    void run() override
    {
        setOsThreadName (osThreadName); // "Check for updates" is too long for the system

        try
        {
            check();
        }
        catch (...)
        {
            // NoResultYet matches none of the branches in handleAsyncUpdate, so an exception ends
            // the check without a result call to the delegate.
            result.code = NoResultYet;
        }

        // Has to stay the last step, as the message thread may read result from here on. It is
        // needed after a failure too, because the callback is what clears the owner's pointer.
        triggerAsyncUpdate();
    }

private:
    // The delegate's answers, copied on the message thread, so the thread asks it nothing.
    struct FixedDelegate : Delegate
    {
        FixedDelegate (const CheckThread& t) : thread (t) {}
        juce::URL getFeedUrl() override { return {}; }
        juce::String getPlatform() override { return thread.platform; }
        juce::String getCurrentVersion() override { return thread.currentVersion; }
        void onUpdateAvailable (const UpdateInfo&) override {}
        const CheckThread& thread;
    };

    void check()
    {
        const auto stop = [this] { return threadShouldExit(); };
        const auto address = feed.toString (true);

        // Compared with itself, the address passes when it is a well-formed https address; there
        // is no second host to match yet.
        if (! isAllowedRemoteAddress (address, address))
        {
            result.code = InvalidFeed;
            return;
        }

        const auto bytes = owner.transport->fetch (feed, feedCut, timeoutMs, stop);

        if (! bytes.has_value() || bytes->getSize() == 0)
        {
            result.code = NothingReceived;
            return;
        }

        FixedDelegate fixed (*this);
        result = parseFeed (*bytes, fixed);

        // Release notes only from the feed's own host, and only so much of them.
        const auto& link = result.info.releaseNotesLink;
        if (result.code == UpdateFound && link.isNotEmpty() && isAllowedRemoteAddress (link, address)
            && ! threadShouldExit())
        {
            // Failing to get the notes leaves them empty and the result at UpdateFound. The
            // transport may pass its cut, hence the trim to the limit.
            const auto notes = owner.transport->fetch (juce::URL (link), releaseNotesLimit, timeoutMs, stop);
            if (notes.has_value())
                result.info.releaseNotes = textFromUtf8 ((const char*) notes->getData(),
                                                         std::min (notes->getSize(), releaseNotesLimit));
        }
    }

    void handleAsyncUpdate() override
    {
        const auto outcome = result;
        auto& d = delegate;
        auto& o = owner;

        // The thread has ended (the update is triggered last); the owner lets go of it before the
        // delegate hears the outcome, so a delegate may start the next check.
        stopThread (-1);
        // self now owns this object and keeps it alive through the delegate call, then destroys it
        // on return. Nothing may touch a member after that.
        auto self = std::move (o.thread);

        if (outcome.code < NoResultYet)
            d.onCheckFailed (outcome.code);
        else if (outcome.code == NoUpdate)
            d.onNoUpdate();
        else if (outcome.code == UpdateFound)
            d.onUpdateAvailable (outcome.info);
    }

    CheckForUpdates& owner;
    Delegate& delegate;
    juce::URL feed;
    juce::String platform, currentVersion;
    FeedResult result;
};

CheckForUpdates::CheckForUpdates (juce::ApplicationProperties& s, std::shared_ptr<UpdateTransport> t)
    : settings (s), transport (t != nullptr ? std::move (t) : std::make_shared<JuceUrlTransport>())
{
}

CheckForUpdates::~CheckForUpdates()
{
    // The pointer is also set when run() has ended but its result is not yet delivered; the steps
    // below then discard that result.
    if (thread == nullptr)
        return;

    std::fputs ("CheckForUpdates::~CheckForUpdates whilst thread running\n", stderr);
    thread->signalThreadShouldExit();

    // Every read is bounded by the transport's time-out and looks at the exit flag, so the thread ends;
    // it is joined in any case, so that none of its code runs after the library is unloaded.
    if (! thread->waitForThreadToExit (stopWaitMs))
        thread->waitForThreadToExit (-1);

    thread.reset();
}

void CheckForUpdates::startCheck (Delegate& delegate, void* caller)
{
    if (thread != nullptr)
        return;

    const auto feed = delegate.getFeedUrl();

    // No feed configured: the network is never touched.
    if (feed.isEmpty())
        return;

    // The thread keeps a reference to the delegate, which therefore has to outlive the check.
    thread = std::make_unique<CheckThread> (*this, delegate, feed);
    // Comes before startThread, so the delegate hears of the start ahead of the outcome.
    delegate.onCheckStarted (caller);
    thread->startThread();
}

// The comparison is strict: with an interval of 604800000 ms, a check falls due one millisecond
// past a week. A missing settings file or entry counts as time 0, which makes a check due.
// startCheck doesn't ask this, so callers have to.
bool CheckForUpdates::isCheckDue() const
{
    auto* file = settings.getUserSettings();
    const auto last = file != nullptr ? file->getValue (lastUpdateCheckKey).getLargeIntValue() : 0;
    return juce::Time::currentTimeMillis() - last > checkIntervalMs;
}

bool CheckForUpdates::remindLater()
{
    auto* file = settings.getUserSettings();
    if (file == nullptr)
        return false;

    // Storing the present time puts the next due check off by a full interval.
    file->setValue (lastUpdateCheckKey, juce::String (juce::Time::currentTimeMillis()));
    return file->saveIfNeeded();
}
