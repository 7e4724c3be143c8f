/*
 * Tests the update check from version comparison and feed parsing up to whole checks run by
 * PluginWrapperUpdateChecker, with no network involved. Feed text is built by item and feed, then
 * either parsed directly with a fixed delegate or handed to a fake transport that the checker
 * fetches from on its own thread. The fixture keeps settings in a temporary folder and shares one
 * transport with the checker, so a test sets the feed address and answers first, starts a check,
 * pumps messages until it ends, and then looks at the offer and the recorded requests.
 */
#include "shell/PluginWrapperUpdateChecker.h"
#include "shell/SettingsFile.h"

#include "tests/support/MessagePump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>

using namespace vantor::test;

namespace
{
// Builds one feed entry. An empty shortVersion or notes leaves its attribute or element out
// altogether, which is how the tests reach the fallback paths. The spaces inside pubDate are
// deliberate: the parser is expected to trim them.
juce::String item (const juce::String& version, const juce::String& platform, const juce::String& shortVersion = {},
                   const juce::String& notes = {})
{
    return "<item><title>Vantor " + version + "</title>"
           + (notes.isNotEmpty() ? "<sparkle:releaseNotesLink>" + notes + "</sparkle:releaseNotesLink>" : "")
           + "<pubDate> Mon, 07 Dec 2026 </pubDate><enclosure url=\"https://updates.example.org/get/" + version
           + "\" sparkle:version=\"" + version + "\""
           + (shortVersion.isNotEmpty() ? " sparkle:shortVersionString=\"" + shortVersion + "\"" : "")
           + " qrx:platform=\"" + platform + "\"/></item>";
}

juce::MemoryBlock feed (const juce::String& items)
{
    const auto text = "<?xml version=\"1.0\"?><rss><channel>" + items + "</channel></rss>";
    // The byte count leaves out the terminating zero, so the block holds the XML text alone.
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Pins the platform to linux-x64 and the current version to 1.1.0, so parsing and comparing give
// the same result on any machine. The version comparison itself is inherited from the base.
struct FixedDelegate : CheckForUpdates::Delegate
{
    juce::URL getFeedUrl() override { return {}; }
    juce::String getPlatform() override { return "linux-x64"; }
    juce::String getCurrentVersion() override { return "1.1.0"; }
    void onUpdateAvailable (const CheckForUpdates::UpdateInfo&) override {}
};

// Serves prepared answers by address and records every request; may hold a request until told to stop.
class FakeTransport : public UpdateTransport
{
public:
    // Runs on the checker's thread. An address without a prepared answer returns nullopt, which
    // stands for a failed fetch.
    std::optional<juce::MemoryBlock> fetch (const juce::URL& address, std::size_t cut, int timeoutMs,
                                            const std::function<bool()>& shouldStop) override
    {
        {
            // The lock covers the recording only; held through the waiting loop below, it would
            // block takeRequests for as long as the fetch hangs.
            std::lock_guard lock (mutex);
            requests.push_back ({ address.toString (true), cut, timeoutMs });
        }

        if (hang)
        {
            // The request is already recorded here, so a test woken by the latch will find it. The
            // latch counts from one, so a transport can serve only one hanging fetch.
            started.count_down();
            while (! shouldStop())
                juce::Thread::sleep (1);
            return std::nullopt;
        }

        const auto found = answers.find (address.toString (true));
        if (found == answers.end())
            return std::nullopt;

        // Cutting a copy keeps the prepared answer whole for later fetches. With a cut of 65536,
        // an answer of 200000 bytes comes back as its first 65536.
        juce::MemoryBlock kept (found->second);
        if (kept.getSize() > cut)
            kept.setSize (cut);
        return kept;
    }

    struct Request
    {
        juce::String address;
        std::size_t cut;
        int timeoutMs;
    };

    // Returns a copy made under the lock, so the caller can read it while a fetch adds to the
    // list.
    std::vector<Request> takeRequests()
    {
        std::lock_guard lock (mutex);
        return requests;
    }

    // Neither this map nor hang is guarded by the mutex: set both before starting a check.
    std::map<juce::String, juce::MemoryBlock> answers;
    bool hang = false;
    std::latch started { 1 };

private:
    std::mutex mutex;
    std::vector<Request> requests;
};

// Members are destroyed in reverse order, so settings goes before the folder that holds its file,
// and JUCE's message system goes last.
struct UpdateCheck : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TempFolder folder;
    juce::ApplicationProperties settings;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The address the checker derives from the configured base, whether or not that base ends in a
    // slash.
    const juce::String feedAddress = "https://updates.example.org/Plugins/Vantor.xml";

    UpdateCheck()
    {
        auto options = makeSettingsFileOptions ("Vantor");
        options.folderName = folder.path().getFullPathName();
        settings.setStorageParameters (options);
    }

    void configureFeed (const juce::String& base)
    {
        settings.getUserSettings()->setValue (SettingsKeys::updateFeedAddress, base);
    }

    // Runs a forced check and waits for its end on the message thread.
    std::optional<CheckForUpdates::UpdateInfo> check (PluginWrapperUpdateChecker& checker)
    {
        bool finished = false;
        checker.checkFinished.connect ([&] (std::optional<int>) { finished = true; });
        checker.updateInfo.connect ([&] (const std::optional<CheckForUpdates::UpdateInfo>&) { finished = true; });
        checker.checkForUpdates (true);
        // Also ends when no check was started, where waiting for a signal alone would run to the
        // timeout. EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return finished || ! checker.isCheckRunning(); }));
        pumpPendingMessages (20);
        return checker.getUpdateInfo();
    }
};
} // namespace

TEST (UpdateVersions, ComparedAsFourNumbers)
{
    struct Case
    {
        const char* current;
        const char* candidate;
        bool newer;
    };

    FixedDelegate delegate;
    for (const auto c :
         { Case { "1.1.0", "1.2.0", true }, Case { "1.1.0", "1.1.5", true }, Case { "1.1", "1.1.0", false },
           Case { "1.1.0", "1.1", false }, Case { "1.1.0", "1.1.0.1", true }, Case { "1.2.0", "1.1.5", false },
           Case { "1.9.0", "1.10.0", true }, Case { "1.1.0", "garbage", false } })
        EXPECT_EQ (delegate.isNewerVersion (c.current, c.candidate), c.newer) << c.current << " -> " << c.candidate;
}

TEST (UpdateFeeds, NewestEntryForThisPlatformIsOffered)
{
    FixedDelegate delegate;
    // The same two entries in both orders: the choice must rest on the version, not on the
    // position in the feed.
    for (const auto& items : { item ("1.1.5", "linux-x64") + item ("1.2.0", "linux-x64", "1.2"),
                               item ("1.2.0", "linux-x64", "1.2") + item ("1.1.5", "linux-x64") })
    {
        const auto result = CheckForUpdates::parseFeed (feed (items), delegate);
        EXPECT_EQ (result.code, CheckForUpdates::UpdateFound);
        EXPECT_EQ (result.info.version, "1.2.0");
        EXPECT_EQ (result.info.shortVersion, "1.2");
        EXPECT_EQ (result.info.downloadUrl, "https://updates.example.org/get/1.2.0");
        EXPECT_EQ (result.info.publicationDate, "Mon, 07 Dec 2026");
    }

    const auto noShort = CheckForUpdates::parseFeed (feed (item ("1.3.0", "linux-x64")), delegate);
    EXPECT_EQ (noShort.info.shortVersion, "1.3.0");

    // 2.0.0 is passed over for its platform, and 1.1 equals the current 1.1.0, so nothing is left
    // to offer.
    EXPECT_EQ (CheckForUpdates::parseFeed (feed (item ("2.0.0", "win64") + item ("1.1", "linux-x64")), delegate).code,
               CheckForUpdates::NoUpdate);

    const auto bad = [&] (const juce::String& text) {
        return CheckForUpdates::parseFeed (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), delegate).code;
    };
    // Three ways to be invalid: text that is not XML, an rss root without a channel, and a root
    // other than rss.
    EXPECT_EQ (bad ("not xml at all"), CheckForUpdates::InvalidFeed);
    EXPECT_EQ (bad ("<rss><item/></rss>"), CheckForUpdates::InvalidFeed);
    EXPECT_EQ (bad ("<feed><channel/></feed>"), CheckForUpdates::InvalidFeed);
}

// Host and scheme compare without regard to case and the port is free. The host must match as a
// whole: updates.example.org.evil.net begins with the right name and is still refused, as are user
// names, spaces and line breaks.
TEST (RemoteAddresses, OnlyHttpsOnTheConfiguredHost)
{
    struct Case
    {
        const char* address;
        bool allowed;
    };

    for (const auto c :
         { Case { "https://updates.example.org/get/1.2.0", true }, Case { "HTTPS://Updates.Example.org/x", true },
           Case { "https://updates.example.org:8443/x", true }, Case { "http://updates.example.org/get", false },
           Case { "file:///etc/passwd", false }, Case { "https://other.example.org/get", false },
           Case { "https://updates.example.org.evil.net/get", false },
           Case { "https://user@updates.example.org/get", false }, Case { "https://updates.example.org/get file", false },
           Case { "https://updates.example.org/get\n--flag", false }, Case { "https:///no-host", false },
           Case { "", false } })
        EXPECT_EQ (isAllowedRemoteAddress (c.address, "https://updates.example.org"), c.allowed) << c.address;
}

TEST_F (UpdateCheck, WithoutAConfiguredFeedNothingIsFetched)
{
    PluginWrapperUpdateChecker checker (settings, "Vantor", transport);
    checker.checkForUpdates (true);
    // Checked without pumping messages: the refusal must happen inside checkForUpdates, before a
    // check starts.
    EXPECT_FALSE (checker.isCheckRunning());

    for (const auto* base : { "http://updates.example.org", "file:///tmp", "updates.example.org" })
    {
        configureFeed (base);
        checker.checkForUpdates (true);
        EXPECT_FALSE (checker.isCheckRunning()) << base;
    }

    EXPECT_TRUE (transport->takeRequests().empty());
}

TEST_F (UpdateCheck, NewerVersionIsOfferedWithCappedReleaseNotes)
{
    configureFeed ("https://updates.example.org/");
    const juce::String notesAddress = "https://updates.example.org/notes.html";
    transport->answers[feedAddress] = feed (item ("1.1.5", "linux-x64") + item ("1.2.0", "linux-x64", {}, notesAddress));
    transport->answers[notesAddress] = juce::MemoryBlock (200000, true);

    PluginWrapperUpdateChecker checker (settings, "Vantor", transport);
    const auto offer = check (checker);

    ASSERT_TRUE (offer.has_value());
    EXPECT_EQ (offer->version, "1.2.0");
    const auto requests = transport->takeRequests();
    // Exactly two requests, the feed and then the notes of the offered entry, each with its own
    // size limit.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].address, feedAddress);
    EXPECT_EQ (requests[0].cut, 20480u);
    EXPECT_EQ (requests[0].timeoutMs, 5000);
    EXPECT_EQ (requests[1].address, notesAddress);
    EXPECT_EQ (requests[1].cut, 65536u);
}

TEST_F (UpdateCheck, BadFeedsOfferNothing)
{
    configureFeed ("https://updates.example.org");
    PluginWrapperUpdateChecker checker (settings, "Vantor", transport);

    // The filler alone is 4000 times 7 bytes, 28000 in all, beyond the 20480 fetched. The cut
    // removes the closing tags, so even the complete 1.2.0 entry in front must not be offered.
    const auto tooLarge = feed (item ("1.2.0", "linux-x64") + juce::String::repeatedString ("<item/>", 4000));
    const auto equal = feed (item ("1.1", "linux-x64"));
    const juce::String broken ("<rss><channel><item>");

    for (const auto& answer : { tooLarge, equal, juce::MemoryBlock (broken.toRawUTF8(), (size_t) broken.length()) })
    {
        // Without this, an offer left from an earlier round could be taken for the result of this
        // one.
        checker.clearUpdateInfo();
        transport->answers[feedAddress] = answer;
        EXPECT_FALSE (check (checker).has_value()) << answer.getSize();
    }

    // A notes link on another host is not followed.
    transport->takeRequests();
    // The offer must stand even though its notes cannot be fetched.
    transport->answers[feedAddress] = feed (item ("1.2.0", "linux-x64", {}, "https://elsewhere.example.net/n"));
    EXPECT_TRUE (check (checker).has_value());
}

TEST_F (UpdateCheck, AHangingFetchIsStoppedWhenTheCheckerGoes)
{
    configureFeed ("https://updates.example.org");
    transport->hang = true;

    auto checker = std::make_unique<PluginWrapperUpdateChecker> (settings, "Vantor", transport);
    checker->checkForUpdates (true);
    // Waits until the fetch is really in progress; otherwise the checker could be destroyed before
    // any request was made.
    transport->started.wait();
    EXPECT_TRUE (checker->isCheckRunning());

    // Destruction has to turn shouldStop true, or the fetch would loop on and this line would not
    // return.
    checker.reset(); // returns once the thread has ended
    EXPECT_EQ (transport->takeRequests().size(), 1u);
}

TEST_F (UpdateCheck, RemindLaterPostponesTheNextCheckByAWeek)
{
    PluginWrapperUpdateChecker checker (settings, "Vantor", transport);
    EXPECT_TRUE (checker.isCheckDue());
    EXPECT_TRUE (checker.remindLater());
    EXPECT_FALSE (checker.isCheckDue());

    const auto weekAgo = juce::Time::currentTimeMillis() - PluginWrapperUpdateChecker::kCheckIntervalMs;
    // One second short of the full interval, a margin for the time that passes before isCheckDue
    // reads the clock. The case below needs none, since passing time only makes the check more
    // overdue.
    settings.getUserSettings()->setValue (SettingsKeys::lastUpdateCheck, juce::String (weekAgo + 1000));
    EXPECT_FALSE (checker.isCheckDue());
    settings.getUserSettings()->setValue (SettingsKeys::lastUpdateCheck, juce::String (weekAgo - 1));
    EXPECT_TRUE (checker.isCheckDue());
}
