#include "runtime/Notifier.h"
#include "runtime/Property.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

// One thread notifies while another connects, disconnects and destroys receivers. A receiver destroyed on
// the other thread must never be called once its memory is gone (AddressSanitizer) and every access must
// be ordered (ThreadSanitizer).
namespace
{
constexpr int rounds = 300;

struct CountingReceiver : TypedSignalListener<int>
{
    int calls = 0;
};

template <typename P>
class SignalAcrossThreadsTest : public ::testing::Test
{
};
using LockingPolicyTypes = ::testing::Types<LockingPolicies::RecursiveMutexLocking, LockingPolicies::SpinLockLocking>;
TYPED_TEST_SUITE (SignalAcrossThreadsTest, LockingPolicyTypes);

TYPED_TEST (SignalAcrossThreadsTest, NotifyWhileConnectingDisconnectingAndDestroyingReceivers)
{
    Property<int, TypeParam> property (0);
    std::atomic<bool> done { false };
    std::latch start (2);

    std::thread notifier (
        [&]
        {
            start.arrive_and_wait();
            for (int i = 1; ! done.load(); ++i)
                property.set (i);
        });

    start.arrive_and_wait();
    for (int round = 0; round < rounds; ++round)
    {
        auto receiver = std::make_unique<CountingReceiver>();
        auto* r = receiver.get();
        property.connect ([r] (int) { ++r->calls; }, r);
        property.connect ([r] (int) { ++r->calls; }, r);
        if (round % 2 == 0)
            property.disconnect (r);
        receiver.reset(); // waits for a notification that may be calling it
    }
    done = true;
    notifier.join();

    property.disconnect (nullptr);
    EXPECT_EQ (property.numEntries(), 0u);
}

// On the emitting thread, while a spin-lock signal holds its lock for the notification, a listener
// connects another listener and a receiver dies. Run on a thread of its own so that a deadlock shows as
// a failure (the stuck thread is then left behind).
TEST (SpinLockSignalTest, ConnectingAndDyingDuringAnEmitOnTheSameThreadComplete)
{
    using Policy = LockingPolicies::SpinLockLocking;
    auto finished = std::make_shared<std::promise<std::vector<int>>>();
    auto result = finished->get_future();

    std::thread emitter (
        [finished]
        {
            Signal<int, Policy> signal;
            auto doomed = std::make_unique<CountingReceiver>();
            std::vector<int> got;
            bool connected = false;
            signal.connect (
                [&] (int v)
                {
                    doomed.reset();
                    if (! connected)
                    {
                        connected = true;
                        signal.connect ([&] (int w) { got.push_back (w); });
                    }
                    got.push_back (-v);
                });
            signal.connect ([&] (int) { got.push_back (1000); }, doomed.get());
            signal.emit (7);
            signal.emit (8);
            got.push_back (static_cast<int> (signal.numEntries()));
            finished->set_value (got);
        });

    if (result.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        emitter.detach();
        FAIL() << "the emitting thread deadlocked";
    }
    emitter.join();
    // The dead receiver's entry stays linked until the next disconnect or teardown.
    EXPECT_EQ (result.get(), (std::vector<int> { -7, 7, -8, 8, 3 }));
}

struct PingListener : Trackable
{
    virtual ~PingListener() = default;
    virtual void ping (int value) = 0;
};

// Called from other threads, so it ends its receiver part before anything of it is destroyed.
struct CountingPingListener : PingListener
{
    ~CountingPingListener() override { detachTrackers(); }
    void ping (int value) override { total.fetch_add (value); }
    std::atomic<long> total { 0 }; // two callers may be inside at once
};

TEST (NotifierAcrossThreadsTest, TwoCallersWhileListenersComeAndGo)
{
    Notifier<PingListener, LockingPolicies::SpinLockLocking> notifier;
    CountingPingListener permanent;
    notifier.add (permanent);

    std::atomic<bool> done { false };
    std::latch start (3);
    auto caller = [&]
    {
        start.arrive_and_wait();
        do
            notifier.call (&PingListener::ping, 1);
        while (! done.load());
    };
    std::thread first (caller), second (caller);

    start.arrive_and_wait();
    for (int round = 0; round < rounds; ++round)
    {
        auto listener = std::make_unique<CountingPingListener>();
        notifier.add (*listener, round % 2 == 0);
        notifier.add (*listener);
        listener.reset(); // waits while either caller is inside it
    }
    done = true;
    first.join();
    second.join();

    EXPECT_GT (permanent.total, 0);
    notifier.call (&PingListener::ping, 0);
    EXPECT_EQ (notifier.numEntries(), 1u);
}
} // namespace
