#include "runtime/Notifier.h"
#include "runtime/Property.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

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

    std::thread notifier ([&] {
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
    auto caller = [&] {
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
