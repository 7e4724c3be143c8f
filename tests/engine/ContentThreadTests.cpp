// The content hand-offs between threads: release queue, deferred deletion and concurrent reads.
#include "engine/ContentItemKey.h"
#include "engine/ContentReleaseQueue.h"
#include "engine/DeferredDeleteList.h"
#include "engine/MorrowContent.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace vantor::test;

// Four producers push 20000 keys through a ring of 256 while one consumer drains it. Keys that
// don't fit have to wait elsewhere, neither lost nor refused, and the final comparison of counts
// shows any key that was dropped, doubled or altered.
TEST (ContentReleaseQueue, KeysFromManyThreadsEachArriveOnceThoughTheRingOverflows)
{
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    ContentReleaseQueue queue (256); // far smaller than what is pushed before the consumer catches up
    // Counts the consumer as well, so that nobody pushes before all five threads are ready and the
    // pushes really overlap.
    std::latch start (producers + 1);

    // Producer p releases items of kind p + 1; every item is released several times.
    auto keyOf = [] (int producer, int i) {
        // Bank and item stay within 0 to 127, as push refuses keys that name no item. For producer
        // 0, i = 515 gives kind 1, flag 1, bank 257 % 128 = 1 and item 2.
        return ContentItemKey { producer + 1, i % 2, (i / 2) % 128, (i / 256) % 128 }.pack();
    };
    std::map<std::uint32_t, int> expected;
    for (int p = 0; p < producers; ++p)
        for (int i = 0; i < perProducer; ++i)
            ++expected[keyOf (p, i)];

    std::vector<std::thread> threads;
    std::atomic<int> refused { 0 }, finished { 0 };
    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&, p]
            {
                start.arrive_and_wait();
                for (int i = 0; i < perProducer; ++i)
                    if (! queue.push (keyOf (p, i)))
                        refused.fetch_add (1);
                // Raised only after the producer's last push, which lets the consumer take the
                // full count as a sign that no more keys will come.
                finished.fetch_add (1);
            });

    std::map<std::uint32_t, int> received;
    int count = 0;
    start.arrive_and_wait();
    while (count < producers * perProducer)
    {
        std::uint32_t key = 0;
        // Has to be read before peek. Read after an empty peek, it could turn true because a
        // producer pushed its last key in between, and the loop would stop with that key still
        // queued.
        const bool allPushed = finished.load() == producers;
        if (! queue.peek (key))
        {
            if (allPushed)
                break; // everything pushed has arrived
            std::this_thread::yield();
            continue;
        }
        // Only this thread pops, so pop removes the very key that peek has just shown.
        ASSERT_TRUE (queue.pop());
        ++received[key];
        ++count;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (refused.load(), 0);
    EXPECT_EQ (received, expected);
    std::uint32_t key = 0;
    EXPECT_FALSE (queue.peek (key));
    EXPECT_FALSE (queue.pop());
}

// Eight keys fill the ring exactly, and only up to that point is arrival order promised.
TEST (ContentReleaseQueue, KeysComeOutInArrivalOrderWhileTheRingHasRoom)
{
    ContentReleaseQueue queue (8);
    for (std::uint32_t k = 0; k < 8; ++k)
        EXPECT_TRUE (queue.push (ContentItemKey { 2, 0, 1, static_cast<int> (k) }.pack()));
    for (int k = 0; k < 8; ++k)
    {
        std::uint32_t key = 0;
        ASSERT_TRUE (queue.peek (key));
        EXPECT_EQ (ContentItemKey::unpack (key).item, k);
        ASSERT_TRUE (queue.pop());
    }

    constexpr ContentItemKey parts { 2, 1, 5, 7 };
    // One byte each for kind, flag, bank and item, from the top down: 2, 1, 5 and 7.
    EXPECT_EQ (parts.pack(), 0x02010507u);
    EXPECT_EQ (ContentItemKey::unpack (0x02010507u).item, 7);
    // Banks run from 0 to 127, so 128 is the first number that names nothing.
    EXPECT_FALSE ((ContentItemKey { 2, 0, 128, 1 }.refersToItem()));
}

// The first four keys fill the ring and the next three go beyond it. Repeated keys must each be
// kept, because every one of them stands for a use that has to be given back.
TEST (ContentReleaseQueue, AFullRingStillTakesEveryReleaseAndPopRemovesWhatPeekShowed)
{
    ContentReleaseQueue queue (4);
    const std::uint32_t held = ContentItemKey { 2, 0, 3, 0 }.pack();
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE (queue.push (held));
    const std::uint32_t sample = ContentItemKey { 2, 1, 3, 9 }.pack();
    const std::uint32_t wave = ContentItemKey { 3, 0, 127, 127 }.pack();
    EXPECT_TRUE (queue.push (sample));
    EXPECT_TRUE (queue.push (sample));
    EXPECT_TRUE (queue.push (wave));
    // A key that names no item cannot hold anything loaded; a full ring has no room for it.
    EXPECT_FALSE (queue.push (ContentItemKey { 2, 0, 128, 1 }.pack()));
    EXPECT_FALSE (queue.push (ContentItemKey { 7, 0, 1, 1 }.pack()));

    // Compared without regard to order, as keys beyond the ring may come out in another order than
    // they were pushed. A multiset still counts repeats.
    std::multiset<std::uint32_t> got;
    std::uint32_t key = 0;
    while (queue.peek (key))
    {
        // A key pushed between peek and pop goes to the ring's tail; pop still removes the peeked key.
        if (got.size() == 5)
        {
            // Happens once, with the sixth key already peeked. The late key must not take its
            // place, or pop would remove the wrong one; it raises the total from 7 to 8.
            ASSERT_TRUE (queue.push (held));
        }
        got.insert (key);
        ASSERT_TRUE (queue.pop());
    }
    EXPECT_EQ (got, (std::multiset<std::uint32_t> { held, held, held, held, sample, sample, wave, held }));
}

// Releases pushed while the ring is full (the message thread holds back a sounding item, or has not run
// for a while) still unload their items.
TEST (ContentReleaseQueue, ReleasesBeyondTheRingsRoomStillUnloadTheirItems)
{
    TempFolder folder;
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Vantor.big", makeArchive (makeAllKindsBanks()).build()), false));
    // Forty uses against a ring of four: at least 36 releases have to survive outside the ring. If
    // one were lost, the use count would stay above zero and the item would never unload.
    constexpr int users = 40;
    ContentHandle* zones = nullptr;
    for (int u = 0; u < users; ++u)
        zones = content.loadItem (contentKindSample, 3, 0, false);
    ASSERT_NE (zones, nullptr);
    bool more = false;
    int loaded = 0, pending = 0;
    content.loadStep (more, loaded, pending);
    ASSERT_NE (zones->load(), nullptr);

    ContentReleaseQueue queue (4);
    for (int u = 0; u < users; ++u)
        queue.push (ContentItemKey { contentKindSample, 0, 3, 0 }.pack());

    std::uint32_t key = 0;
    while (queue.peek (key))
    {
        const auto item = ContentItemKey::unpack (key);
        // The flag chooses the item's part as the last argument of loadItem does, so the release
        // reaches the same use count that was raised.
        content.unloadItem (item.kind, item.bank, item.item, item.flag != 0);
        queue.pop();
    }
    content.loadStep (more, loaded, pending);
    EXPECT_EQ (zones->load(), nullptr);
    EXPECT_EQ (content.loadedMemory(), 0);
}

// Producers push 2000 blocks while another thread ticks, so pushing and ageing overlap in the
// list. No exact number can be expected until the producers have stopped.
TEST (ContentDeferredDeletion, ManyThreadsQueueWhileTheMessageThreadTicks)
{
    constexpr int producers = 4;
    constexpr int perProducer = 500;
    DeferredDeleteList list;
    std::latch start (producers + 1);
    std::atomic<int> done { 0 };
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&]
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
    // Even a block pushed just before the last producer finished has had its five ticks after this
    // loop.
    for (int tick = 0; tick < 5; ++tick)
        list.tick();
    EXPECT_EQ (list.pendingCount(), 0);
}

// Extracting and loading read the same archive from two threads. If they shared a read position
// without protection, a patch could come back with bytes from the sample bank.
TEST (ContentConcurrentReads, ExtractingWhileTheLoaderRunsReadsTheRightBytes)
{
    TempFolder folder;
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Vantor.big", makeArchive (makeAllKindsBanks()).build()), false));

    std::latch start (2);
    std::thread loader (
        [&]
        {
            start.arrive_and_wait();
            for (int round = 0; round < 200; ++round)
            {
                content.loadItem (contentKindSample, 3, 0, false);
                bool more = false;
                int loaded = 0, pending = 0;
                content.loadStep (more, loaded, pending);
                content.unloadItem (contentKindSample, 3, 0, false);
                // This second pass withdraws what the first one loaded, so the next round has to
                // read the file again and the two threads keep competing for it.
                content.loadStep (more, loaded, pending);
            }
        });

    start.arrive_and_wait();
    // The same size and seed as the first patch in makeAllKindsBanks.
    const Bytes expected = patternBytes (300, 1);
    for (int round = 0; round < 200; ++round)
    {
        auto patch = content.extractItem (contentKindPatch, 0, 0);
        ASSERT_NE (patch, nullptr);
        ASSERT_EQ (Bytes (patch->data(), patch->data() + patch->size()), expected);
    }
    // The thread uses content and start by reference, so it has to end before they go out of
    // scope.
    loader.join();
}
