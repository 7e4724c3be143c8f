/*
 * Runs signals and properties on one thread, with the typed tests repeated for each locking
 * policy. Listeners write to local vectors and counters, so an expectation compares the recorded
 * calls with the expected order and number. A receiver handed to connect ties the entry to that
 * object's life. The tests rest on one split: an entry stops being called as soon as it is
 * disconnected or its receiver dies, but numEntries still counts it until a purge, and no purge
 * happens while a notification is running.
 */
#include "runtime/Property.h"
#include "runtime/Signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
// Carries no state, as the tests need only its lifetime and its list of trackers. It also serves a
// Signal<void> below: when a lambda is connected, the receiver's argument type need not match the
// signal's.
struct Receiver : TypedSignalListener<int>
{
};

// Single-thread behaviour is the same under every policy, notifications from inside a notification
// included (the locking policies let the emitting thread take the lock again).
template <typename P>
class AnyPolicySignalTest : public ::testing::Test
{
};
// For tests whose listeners call back into the signal or property that is notifying them. A policy
// listed here must let the emitting thread enter again, or the nested call would wait for itself.
template <typename P>
class ReentrantPolicySignalTest : public ::testing::Test
{
};

using AllPolicies = ::testing::Types<LockingPolicies::UIThreadOnly, LockingPolicies::RecursiveMutexLocking,
                                     LockingPolicies::SpinLockLocking>;
using ReentrantPolicies = ::testing::Types<LockingPolicies::UIThreadOnly, LockingPolicies::RecursiveMutexLocking,
                                           LockingPolicies::SpinLockLocking>;
TYPED_TEST_SUITE (AnyPolicySignalTest, AllPolicies);
TYPED_TEST_SUITE (ReentrantPolicySignalTest, ReentrantPolicies);

TYPED_TEST (AnyPolicySignalTest, EmitCallsListenersInConnectionOrderAndConnectDoesNotCall)
{
    Signal<int, TypeParam> signal;
    std::vector<int> got;
    signal.connect ([&] (int v) { got.push_back (v); });
    signal.connect ([&] (int v) { got.push_back (v * 10); });
    EXPECT_TRUE (got.empty());
    signal.emit (2);
    // Emitting 2 gives 2 from the first listener and 2 * 10 = 20 from the second; the other order
    // would record 20 first.
    EXPECT_EQ (got, (std::vector<int> { 2, 20 }));
}

TYPED_TEST (AnyPolicySignalTest, MemberFunctionConnectionDiesWithItsObject)
{
    struct Counter : TypedSignalListener<int>
    {
        void add (int v) { total += v; }
        void ping() { ++pings; }
        int total = 0;
        int pings = 0;
    };

    Signal<int, TypeParam> signal;
    auto counter = std::make_unique<Counter>();
    signal.connect (*counter, &Counter::add);
    // ping takes no parameter, so this connection drops the emitted int: emit (3) adds 3 to total
    // but only 1 to pings.
    signal.connect (*counter, &Counter::ping);
    signal.emit (3);
    EXPECT_EQ (counter->total, 3);
    EXPECT_EQ (counter->pings, 1);

    counter.reset();
    signal.emit (4); // would touch freed memory if the entries were still live
    // Both entries belonged to the dead Counter and emitting does not drop them, so this call is
    // made for its purge.
    signal.disconnect (nullptr);
    EXPECT_EQ (signal.numEntries(), 0u);
}

TYPED_TEST (AnyPolicySignalTest, DisconnectRemovesOnlyThatReceiversEntries)
{
    Signal<void, TypeParam> signal;
    Receiver a, b;
    int aCalls = 0, bCalls = 0;
    signal.connect ([&] { ++aCalls; }, &a);
    signal.connect ([&] { ++aCalls; }, &a);
    signal.connect ([&] { ++bCalls; }, &b);

    // No notification is running, so the purge happens within this call: three entries become one,
    // and both trackers on a are released.
    signal.disconnect (&a);
    EXPECT_EQ (signal.numEntries(), 1u);
    EXPECT_FALSE (a.hasTrackers());
    signal.emit();
    EXPECT_EQ (aCalls, 0);
    EXPECT_EQ (bCalls, 1);
}

TYPED_TEST (AnyPolicySignalTest, TeardownOfSignalLeavesLiveReceiversConsistent)
{
    Receiver receiver;
    // The receiver and the connection outlive the signal in the inner scope. Its teardown has to
    // release the one and null the other, or both would keep referring to an entry that is gone.
    SignalConnection connection;
    {
        Signal<int, TypeParam> signal;
        connection.set (signal.connect ([] (int) {}, &receiver));
        EXPECT_TRUE (receiver.hasTrackers());
    }
    EXPECT_FALSE (receiver.hasTrackers());
    EXPECT_EQ (connection.get(), nullptr);
}

TYPED_TEST (AnyPolicySignalTest, TeardownOfReceiversWhileTheSignalLives)
{
    Signal<int, TypeParam> signal;
    int calls = 0;
    {
        Receiver a, b;
        signal.connect ([&] (int) { ++calls; }, &a);
        signal.connect ([&] (int) { ++calls; }, &b);
    }
    signal.emit (1);
    EXPECT_EQ (calls, 0);
    // Emitting passes over dead entries without purging them, so both are still counted although
    // neither was called.
    EXPECT_EQ (signal.numEntries(), 2u);
}

// A signal that rarely emits while receivers come and go (a long-lived object that every page an editor
// builds connects to) keeps no entry of a dead receiver past the next connection.
TYPED_TEST (AnyPolicySignalTest, ConnectingPurgesTheEntriesOfDeadReceivers)
{
    Signal<int, TypeParam> signal;
    Receiver kept;
    int calls = 0;
    signal.connect ([&] (int) { ++calls; }, &kept);
    for (int i = 0; i < 100; ++i)
    {
        Receiver passing;
        signal.connect ([&] (int) { ++calls; }, &passing);
    }
    // Each connect drops what the round before left behind, so at most the entry of kept and that
    // of the last passing receiver remain, instead of 101.
    EXPECT_LE (signal.numEntries(), 2u);

    signal.emit (1);
    EXPECT_EQ (calls, 1);
}

TYPED_TEST (AnyPolicySignalTest, ThrowingListenerLeavesTheSignalUsable)
{
    Signal<int, TypeParam> signal;
    Receiver receiver;
    int calls = 0;
    signal.connect (
        [&] (int v)
        {
            if (v < 0)
                throw std::runtime_error ("bad");
            ++calls;
        });
    signal.connect ([&] (int) { ++calls; }, &receiver);

    EXPECT_THROW (signal.emit (-1), std::runtime_error);
    signal.emit (1); // the lock was released and the depth restored
    // Both calls come from emit (1). The pass for -1 ended at the throw, before the first listener
    // counted and before the second was reached.
    EXPECT_EQ (calls, 2);
    signal.disconnect (&receiver); // depth 0 again, so this purges at once
    EXPECT_EQ (signal.numEntries(), 1u);
}

// Which values count as a change: floats bit for bit, optionals by engagement then value.
TEST (PropertyTest, SetNotifiesOnlyOnAChangeOfValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float from, to;
        bool notifies;
    };
    // The cases where bits and == disagree matter most here: 0.0 == -0.0 holds, yet the sign bit
    // differs, so it notifies; a NaN never equals itself, yet its bits are the same, so setting it
    // again stays silent.
    const Case cases[] = {
        { "equal value", 0.5f, 0.5f, false }, { "0.0 to -0.0", 0.0f, -0.0f, true },
        { "-0.0 to 0.0", -0.0f, 0.0f, true }, { "same NaN", nan, nan, false },
        { "NaN to number", nan, 1.0f, true }, { "different value", 0.25f, 0.75f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Property<float, LockingPolicies::UIThreadOnly> property (c.from);
        int calls = 0;
        property.connect ([&] (float) { ++calls; });
        // The result of set and the number of calls are checked against the same flag, as the two
        // must agree.
        EXPECT_EQ (property.set (c.to), c.notifies);
        EXPECT_EQ (calls, c.notifies ? 1 : 0);
    }
}

TEST (PropertyTest, OptionalComparesEngagementThenValue)
{
    // Starts without a value, so setting nullopt first is no change.
    Property<std::optional<double>, LockingPolicies::RecursiveMutexLocking> property;
    int calls = 0;
    property.connect ([&] (const std::optional<double>&) { ++calls; });

    EXPECT_FALSE (property.set (std::nullopt));
    EXPECT_TRUE (property.set (0.0));
    EXPECT_FALSE (property.set (0.0));
    EXPECT_TRUE (property.set (-0.0));
    EXPECT_TRUE (property.set (std::nullopt));
    // The three changes are empty to 0.0, 0.0 to -0.0, and -0.0 back to empty. The sign of zero
    // counts inside an optional too.
    EXPECT_EQ (calls, 3);
    EXPECT_FALSE (property.get().has_value());
}

TEST (PropertyTest, OldNewListenerGetsBothValues)
{
    Value<int, LockingPolicies::RecursiveMutexLocking> value (1);
    std::vector<std::pair<int, int>> changes;
    // The pairs must chain: the old value of the second change is the new value of the first, so 1
    // to 5 is followed by 5 to 7.
    value.connectOldNew ([&] (int oldValue, int newValue) { changes.emplace_back (oldValue, newValue); });
    value.set (5);
    value.set (7);
    EXPECT_EQ (changes, (std::vector<std::pair<int, int>> { { 1, 5 }, { 5, 7 } }));
    EXPECT_EQ (value.get(), 7);
}

TYPED_TEST (ReentrantPolicySignalTest, ReentrantSetFromInsideANotificationCompletes)
{
    Property<int, TypeParam> property (0);
    Receiver receiver;
    std::vector<int> seen;
    // Sets v + 1 before it returns, so the passes nest: set (1) contains set (2), which contains
    // set (3). The innermost pass therefore reaches the listeners further down first, and the
    // outer ones resume afterwards.
    property.connect (
        [&] (int v)
        {
            seen.push_back (v);
            if (v < 3)
                property.set (v + 1);
        });
    // Disconnected inside the nested notification; purged only when the outermost one ends.
    property.connect (
        [&] (int v)
        {
            // Each pass hands on its own value: this still sees 2 after the nested pass for 3 has
            // changed the property.
            if (v == 2)
                property.disconnect (&receiver);
        });
    int receiverCalls = 0;
    property.connect ([&] (int) { ++receiverCalls; }, &receiver);

    property.set (1);
    EXPECT_EQ (seen, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (property.get(), 3);
    EXPECT_EQ (receiverCalls, 1); // the pass for 3; the pass for 2 disconnected it before reaching it
    // The two lambdas without a receiver remain; the third entry went when the outermost set
    // ended.
    EXPECT_EQ (property.numEntries(), 2u);
}

TYPED_TEST (ReentrantPolicySignalTest, DisconnectDuringANotificationStopsLaterCallsAndPurgesAtTheEnd)
{
    Signal<int, TypeParam> signal;
    Receiver self, later;
    std::vector<int> order;
    size_t entriesDuringPass = 0;

    // Removes its own entry while it is being called. The entry has to outlive the call, as it
    // holds this lambda and its captures, and the pass still has to move on from it.
    signal.connect (
        [&] (int)
        {
            order.push_back (1);
            signal.disconnect (&self);
            signal.disconnect (&later);
            entriesDuringPass = signal.numEntries();
        },
        &self);
    // Connected behind the listener that disconnects it, so it is marked before the pass arrives
    // and 2 is never recorded.
    signal.connect ([&] (int) { order.push_back (2); }, &later);
    signal.connect ([&] (int) { order.push_back (3); });

    signal.emit (0);
    EXPECT_EQ (order, (std::vector<int> { 1, 3 }));
    EXPECT_EQ (entriesDuringPass, 3u); // only marked while the pass ran
    EXPECT_EQ (signal.numEntries(), 1u);
    EXPECT_FALSE (self.hasTrackers());
    EXPECT_FALSE (later.hasTrackers());
}

TYPED_TEST (ReentrantPolicySignalTest, ReceiverDyingDuringANotificationIsNotCalled)
{
    Signal<int, TypeParam> signal;
    auto later = std::make_unique<Receiver>();
    int laterCalls = 0;
    // The entry of the dying receiver is next in line, so the receiver's destructor must mark it
    // before this listener returns.
    signal.connect ([&] (int) { later.reset(); });
    signal.connect ([&] (int) { ++laterCalls; }, later.get());

    signal.emit (0);
    EXPECT_EQ (laterCalls, 0);
    EXPECT_EQ (signal.numEntries(), 2u); // stays until the next disconnect or teardown
}

TYPED_TEST (ReentrantPolicySignalTest, ListenerConnectedDuringANotificationIsReachedInTheSamePass)
{
    Signal<int, TypeParam> signal;
    std::vector<int> got;
    bool connected = false;
    signal.connect (
        [&] (int)
        {
            // The flag limits this to one connection, however often the listener runs. The new
            // entry goes behind the current one and the pass continues to the list's present end,
            // so it gets the 9 that is being emitted.
            if (! connected)
            {
                connected = true;
                signal.connect ([&] (int w) { got.push_back (w); });
            }
        });
    signal.emit (9);
    EXPECT_EQ (got, (std::vector<int> { 9 }));
}

TEST (ConstPropertyTest, OwnerSetsAndOthersReadAndConnect)
{
    // Gives out const references, through which others can read and connect, and keeps set and
    // emit behind its own change and fire. Connecting must therefore work on a const signal or
    // property.
    class Owner
    {
    public:
        void change (int v) { value.set (v); }
        void fire() { fired.emit (1); }
        const ConstProperty<int, Owner, LockingPolicies::UIThreadOnly>& getValue() const { return value; }
        const ConstSignal<int, Owner, LockingPolicies::UIThreadOnly>& getFired() const { return fired; }

    private:
        ConstProperty<int, Owner, LockingPolicies::UIThreadOnly> value;
        ConstSignal<int, Owner, LockingPolicies::UIThreadOnly> fired;
    };

    Owner owner;
    int seen = 0, fired = 0;
    owner.getValue().connect ([&] (int v) { seen = v; });
    owner.getFired().connect ([&] (int) { ++fired; });
    owner.change (4);
    owner.fire();
    EXPECT_EQ (seen, 4);
    EXPECT_EQ (owner.getValue().get(), 4);
    EXPECT_EQ (fired, 1);

    // With void in place of an owner class, the test itself can call set.
    ConstProperty<int, void, LockingPolicies::UIThreadOnly> contained;
    contained.set (2);
    EXPECT_EQ (contained.get(), 2);
}

TEST (TrackingPropertyTest, BecomesNullAndAnnouncesWhenTheObjectDies)
{
    TrackingProperty<Receiver, LockingPolicies::UIThreadOnly> property;
    std::vector<std::uintptr_t> seen;
    // Keeps addresses as integers, because a pointer to a destroyed object may no longer be used,
    // even for a comparison.
    property.connect ([&] (Receiver* r) { seen.push_back (reinterpret_cast<std::uintptr_t> (r)); });

    auto a = std::make_unique<Receiver>();
    Receiver b;
    EXPECT_TRUE (property.set (a.get()));
    EXPECT_FALSE (property.set (a.get()));
    EXPECT_TRUE (property.set (&b));
    EXPECT_FALSE (a->hasTrackers()); // the old object is no longer tracked
    EXPECT_TRUE (property.set (a.get()));

    const auto dying = reinterpret_cast<std::uintptr_t> (a.get());
    const auto bAddress = reinterpret_cast<std::uintptr_t> (&b);
    a.reset();
    EXPECT_EQ (property.get(), nullptr);
    // Four entries for a, b, a again and the null at its death; the repeated set of a added none.
    EXPECT_EQ (seen, (std::vector<std::uintptr_t> { dying, bAddress, dying, 0 }));
}

TEST (EnableableBaseTest, EveryChangeOfTheFlagReachesTheVirtual)
{
    struct Thing : EnableableBase<LockingPolicies::RecursiveMutexLocking>
    {
        // Gets the new value after each change. The flag starts false, so the first set (true)
        // arrives here, the second finds no difference and does not.
        void enabledChanged (bool isEnabled) override { changes.push_back (isEnabled); }
        std::vector<bool> changes;
    };

    Thing thing;
    EXPECT_FALSE (thing.enabled.get());
    thing.enabled.set (true);
    thing.enabled.set (true);
    thing.enabled.set (false);
    EXPECT_EQ (thing.changes, (std::vector<bool> { true, false }));
}
} // namespace
