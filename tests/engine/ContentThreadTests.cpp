// The content hand-offs between threads: release queue, deferred deletion and concurrent reads.
#include "engine/ContentItemKey.h"
#include "engine/ContentReleaseQueue.h"
#include "engine/DeferredDeleteList.h"
#include "engine/MorrowContent.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace vantor::test;

TEST (ContentReleaseQueue, KeysFromManyThreadsArriveOnceAndInEachThreadsOrder)
{
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    ContentReleaseQueue queue (256);
    std::latch start (producers + 1);
    std::atomic<int> finished { 0 };

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p]
        {
            start.arrive_and_wait();
            for (int i = 0; i < perProducer; ++i)
                while (! queue.push (ContentItemKey { p + 1, 0, i >> 8, i & 0xFF }.pack()))
                    std::this_thread::yield(); // full: the consumer drains it
            finished.fetch_add (1);
        });

    std::vector<int> next (producers, 0);
    int received = 0;
    start.arrive_and_wait();
    while (received < producers * perProducer)
    {
        std::uint32_t key = 0;
        if (! queue.peek (key))
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_TRUE (queue.pop());
        const auto parts = ContentItemKey::unpack (key);
        const int producer = parts.kind - 1;
        ASSERT_EQ ((parts.bank << 8) + parts.item, next[static_cast<std::size_t> (producer)]++);
        ++received;
    }
    for (auto& t : threads)
        t.join();
    std::uint32_t key = 0;
    EXPECT_FALSE (queue.peek (key));
    EXPECT_FALSE (queue.pop());
}

TEST (ContentReleaseQueue, AFullQueueRefusesKeys)
{
    ContentReleaseQueue queue (4);
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_TRUE (queue.push (k));
    EXPECT_FALSE (queue.push (99));
    std::uint32_t key = 0;
    ASSERT_TRUE (queue.peek (key));
    EXPECT_EQ (key, 0u);
    ASSERT_TRUE (queue.pop());
    EXPECT_TRUE (queue.push (4));

    constexpr ContentItemKey parts { 2, 1, 5, 7 };
    EXPECT_EQ (parts.pack(), 0x02010507u);
    EXPECT_EQ (ContentItemKey::unpack (0x02010507u).item, 7);
    EXPECT_FALSE ((ContentItemKey { 2, 0, 128, 1 }.refersToItem()));
}

TEST (ContentDeferredDeletion, ManyThreadsQueueWhileTheMessageThreadTicks)
{
    constexpr int producers = 4;
    constexpr int perProducer = 500;
    DeferredDeleteList list;
    std::latch start (producers + 1);
    std::atomic<int> done { 0 };
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&]
        {
            start.arrive_and_wait();
            for (int i = 0; i < perProducer; ++i)
                list.push (ContentBlock::make (8));
            done.fetch_add (1);
        });

    start.arrive_and_wait();
    while (done.load() < producers)
        list.tick();
    for (auto& t : threads)
        t.join();

    // Five more ticks take everything (the sanitizer build's leak checker sees that every block pushed was
    // deleted, none dropped).
    EXPECT_LE (list.pendingCount(), producers * perProducer);
    for (int tick = 0; tick < 5; ++tick)
        list.tick();
    EXPECT_EQ (list.pendingCount(), 0);
}

TEST (ContentConcurrentReads, ExtractingWhileTheLoaderRunsReadsTheRightBytes)
{
    TempFolder folder;
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Vantor.big", makeArchive (makeAllKindsBanks()).build()), false));

    std::latch start (2);
    std::thread loader ([&]
    {
        start.arrive_and_wait();
        for (int round = 0; round < 200; ++round)
        {
            content.loadItem (contentKindSample, 3, 0, false);
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
            content.unloadItem (contentKindSample, 3, 0, false);
            content.loadStep (more, loaded, pending);
        }
    });

    start.arrive_and_wait();
    const Bytes expected = patternBytes (300, 1);
    for (int round = 0; round < 200; ++round)
    {
        auto patch = content.extractItem (contentKindPatch, 0, 0);
        ASSERT_NE (patch, nullptr);
        ASSERT_EQ (Bytes (patch->data(), patch->data() + patch->size()), expected);
    }
    loader.join();
}
