// Content shared by the instances of one process: each loaded part of an archive is read once and kept
// while one instance uses it; another version of the archive on disk is another set of parts.
#include "engine/MorrowContent.h"
#include "engine/SharedArchiveContent.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace vantor::test;

namespace
{
constexpr int sampleBank = 3; // "Strings" of the fixture: item 0 has two zone lists over three samples

// Loading passes until the instance has settled what was asked of it.
void settle (MorrowContent& content)
{
    bool more = false;
    int loaded = 0, pending = 0;
    for (int pass = 0; pass < 50 && content.hasPendingRequests(); ++pass)
        content.loadStep (more, loaded, pending);
}

// What a part a voice would read holds: the block's address and bytes.
struct PartView
{
    const ContentBlock* block = nullptr;
    Bytes bytes;
};

PartView viewOf (const ContentBlock* block)
{
    return { block, block == nullptr ? Bytes {} : Bytes (block->data(), block->data() + block->size()) };
}

// The violin's two zone lists and the three samples they use, as one instance sees them.
std::vector<PartView> violinParts (MorrowContent& content)
{
    return { viewOf (content.itemHandle (contentKindSample, sampleBank, 0, false)->load()),
             viewOf (content.itemHandle (contentKindSample, sampleBank, 0, true)->load()),
             viewOf (content.getSampleData (contentKindSample, sampleBank, 1)),
             viewOf (content.getSampleData (contentKindSample, sampleBank, 2)),
             viewOf (content.getSampleData (contentKindSample, sampleBank, 3)) };
}

void loadViolin (MorrowContent& content)
{
    ASSERT_NE (content.loadItem (contentKindSample, sampleBank, 0, false), nullptr);
    ASSERT_NE (content.loadItem (contentKindSample, sampleBank, 0, true), nullptr);
    settle (content);
}

SharedArchiveContent* sharedPartsOf (const MorrowContent& content)
{
    const MorrowBank* bank = content.getBank (sampleBank, contentKindSample);
    return bank == nullptr ? nullptr : bank->loadedPartsShared();
}

class SharedContent : public testing::Test
{
protected:
    void SetUp() override
    {
        archivesBefore = SharedContentCache::archivesInUse();
        path = writeFile (folder, "Vantor.big", makeArchive (makeAllKindsBanks()).build());
    }

    std::unique_ptr<MorrowContent> openInstance() const
    {
        auto content = std::make_unique<MorrowContent>();
        EXPECT_TRUE (content->loadArchive (path, false));
        return content;
    }

    TempFolder folder;
    std::string path;
    int archivesBefore = 0;
};
} // namespace

TEST_F (SharedContent, TwoInstancesReadOneCopyOfEachPartTheyBothLoad)
{
    auto first = openInstance();
    auto second = openInstance();
    ASSERT_NE (sharedPartsOf (*first), nullptr);
    EXPECT_EQ (sharedPartsOf (*first), sharedPartsOf (*second));
    EXPECT_EQ (SharedContentCache::archivesInUse(), archivesBefore + 1);

    loadViolin (*first);
    loadViolin (*second);
    const auto seenByFirst = violinParts (*first);
    const auto seenBySecond = violinParts (*second);
    for (std::size_t i = 0; i < seenByFirst.size(); ++i)
    {
        ASSERT_NE (seenByFirst[i].block, nullptr) << "part " << i;
        EXPECT_EQ (seenByFirst[i].block, seenBySecond[i].block) << "part " << i;
    }
    EXPECT_EQ (sharedPartsOf (*first)->readCount(), 5); // each part once, by the first instance
    EXPECT_EQ (sharedPartsOf (*first)->heldCount(), 5);

    // Each instance still counts the memory of what it uses.
    EXPECT_GT (first->loadedMemory(), 0);
    EXPECT_EQ (first->loadedMemory(), second->loadedMemory());

    // Items read for a patch are the caller's own copies, never the shared ones.
    auto copy = first->extractItem (contentKindSample, sampleBank, 0);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy.get(), seenByFirst[0].block);
    EXPECT_EQ (viewOf (copy.get()).bytes, seenByFirst[0].bytes);
}

TEST_F (SharedContent, PartsLiveWhileAnyInstanceUsesThemAndTheLastUserFreesThem)
{
    auto first = openInstance();
    auto second = openInstance();
    loadViolin (*first);
    loadViolin (*second);
    const auto before = violinParts (*second);
    SharedArchiveContent* shared = sharedPartsOf (*second);

    // The instance that read the parts goes: the other plays on with the same parts, unchanged.
    first.reset();
    const auto after = violinParts (*second);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (after[i].block, before[i].block) << "part " << i;
        EXPECT_EQ (after[i].bytes, before[i].bytes) << "part " << i;
    }
    EXPECT_EQ (shared->heldCount(), 5);

    // The last user gives the item back: its parts go once its deferred deletions have run.
    second->unloadItem (contentKindSample, sampleBank, 0, false);
    second->unloadItem (contentKindSample, sampleBank, 0, true);
    settle (*second);
    EXPECT_EQ (second->getSampleData (contentKindSample, sampleBank, 1), nullptr);
    for (int tick = 0; tick <= DeferredDeleteList::ticksBeforeDelete; ++tick)
        second->disposePending();
    EXPECT_EQ (shared->heldCount(), 0);

    // Asked again, they are read again.
    loadViolin (*second);
    EXPECT_EQ (shared->readCount(), 10);

    second.reset();
    EXPECT_EQ (SharedContentCache::archivesInUse(), archivesBefore);
}

TEST_F (SharedContent, AnArchiveChangedOnDiskIsReadAnewWhileTheOldPartsStayWithTheirUsers)
{
    auto first = openInstance();
    loadViolin (*first);
    const auto old = violinParts (*first);

    // The archive is written again with other samples, and a later modification time.
    const auto oldTime = std::filesystem::last_write_time (path);
    auto banks = makeAllKindsBanks();
    for (auto& bank : banks)
        if (bank.kind == contentKindSample)
        {
            bank.bank = BankWriter (contentKindSample);
            const int s1 = bank.bank.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (100, 2000)));
            const int s2 = bank.bank.addSample (makeSampleInt16 (2, 48000, std::vector<std::int16_t> (200, -2000)));
            const int s3 = bank.bank.addSample (makeSampleFloat (1, 44100, std::vector<float> (50, 0.5f)));
            bank.bank.addItem ("Violin", "bowed",
                               makeZoneList ({ { 59, 127, 48, 0, s1, 100, 20 }, { 127, 127, 72, 0, s2, 100, 0 } }),
                               makeZoneList ({ { 127, 127, 60, 0, s3, 50, 0 } }));
        }
    std::filesystem::remove (path);
    writeFile (folder, "Vantor.big", makeArchive (banks).build());
    std::filesystem::last_write_time (path, oldTime + std::chrono::seconds (2));

    auto second = openInstance();
    ASSERT_NE (sharedPartsOf (*second), sharedPartsOf (*first));
    EXPECT_EQ (SharedContentCache::archivesInUse(), archivesBefore + 2);
    loadViolin (*second);
    const auto fresh = violinParts (*second);
    EXPECT_EQ (sharedPartsOf (*second)->readCount(), 5);
    for (std::size_t i = 2; i < fresh.size(); ++i) // the samples changed
    {
        ASSERT_NE (fresh[i].block, nullptr) << "sample " << i - 1;
        EXPECT_NE (fresh[i].bytes, old[i].bytes) << "sample " << i - 1;
    }

    // The first instance keeps what it read from the old version.
    const auto kept = violinParts (*first);
    for (std::size_t i = 0; i < old.size(); ++i)
        EXPECT_EQ (kept[i].bytes, old[i].bytes) << "part " << i;

    first.reset();
    EXPECT_EQ (SharedContentCache::archivesInUse(), archivesBefore + 1);
}

TEST_F (SharedContent, LoadersOfManyInstancesAtOnceReadEachPartOnce)
{
    constexpr int instanceCount = 6;
    std::vector<std::unique_ptr<MorrowContent>> instances;
    for (int i = 0; i < instanceCount; ++i)
        instances.push_back (openInstance());

    std::latch start (instanceCount);
    std::vector<std::thread> loaders;
    for (auto& instance : instances)
        loaders.emplace_back (
            [&start, &instance]
            {
                start.arrive_and_wait();
                loadViolin (*instance);
                instance->loadItem (contentKindWavetable, 1, 0, false);
                settle (*instance);
            });
    for (auto& loader : loaders)
        loader.join();

    SharedArchiveContent* shared = sharedPartsOf (*instances.front());
    EXPECT_EQ (shared->heldCount(), 6); // the violin's five parts and the wavetable
    EXPECT_EQ (shared->readCount(), 6);
    const auto expected = violinParts (*instances.front());
    const ContentBlock* wave = instances.front()->itemHandle (contentKindWavetable, 1, 0, false)->load();
    ASSERT_NE (wave, nullptr);
    for (auto& instance : instances)
    {
        const auto seen = violinParts (*instance);
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ (seen[i].block, expected[i].block) << "part " << i;
        EXPECT_EQ (instance->itemHandle (contentKindWavetable, 1, 0, false)->load(), wave);
    }
}

TEST (SharedArchiveContentReads, ALoaderAskingDuringAReadSharesItsResultAndAFailedReadIsTriedAgain)
{
    SharedArchiveContent shared ({ "archive", 1, 1 });
    const StoredPartKey key { 100, 16, 64, contentKindSample };

    std::latch reading (1), finishRead (1);
    std::atomic<int> reads { 0 };
    const SharedArchiveContent::Reader slowRead = [&]
    {
        reads.fetch_add (1);
        reading.count_down();
        finishRead.wait();
        return ContentBlock::make (64);
    };

    std::shared_ptr<ContentBlock> first, second;
    std::thread reader ([&] { first = shared.acquire (key, slowRead); });
    reading.wait(); // the first loader is inside its read
    std::thread asker ([&] { second = shared.acquire (key, slowRead); });
    finishRead.count_down();
    reader.join();
    asker.join();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);
    EXPECT_EQ (reads.load(), 1);

    // A read that fails leaves nothing behind: the next request reads again.
    const StoredPartKey broken { 200, 16, 64, contentKindSample };
    int brokenReads = 0;
    const SharedArchiveContent::Reader failing = [&]
    {
        ++brokenReads;
        return std::unique_ptr<ContentBlock>();
    };
    EXPECT_EQ (shared.acquire (broken, failing), nullptr);
    EXPECT_EQ (shared.acquire (broken, failing), nullptr);
    EXPECT_EQ (brokenReads, 2);

    // Once nobody holds a part, it is read again.
    first.reset();
    second.reset();
    EXPECT_EQ (shared.heldCount(), 0);
    const SharedArchiveContent::Reader quickRead = [&]
    {
        reads.fetch_add (1);
        return ContentBlock::make (64);
    };
    EXPECT_NE (shared.acquire (key, quickRead), nullptr);
    EXPECT_EQ (reads.load(), 2);
}
