/*
 * Checks the links, trackers and listener entries that signals are built on, from a bare link up
 * to an entry held by a signal. Lifetimes are tied in both directions: a dying object unlinks and
 * tells its trackers, and a dying tracker leaves the object's list. Scopes and unique_ptr resets
 * decide which side dies first, and the expectations then look at the survivor.
 */
#include "runtime/Property.h"
#include "runtime/Signal.h"
#include "runtime/Trackable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Policy = LockingPolicies::UIThreadOnly;

namespace
{
// Stays incomplete, as it is used only as a template argument that keeps these links a different
// type from others such as Link<ListenerBase>.
struct Tag;

TEST (LinkTest, UnlinkingASelfLinkedLinkChangesNothing)
{
    Detail::Link<Tag> link;
    EXPECT_FALSE (link.isLinked());
    link.unlink();
    EXPECT_FALSE (link.isLinked());
    // An unlinked link refers to its own next, not to null, and unlinking it again must leave it
    // in that state.
    EXPECT_EQ (link.pprev, &link.next);
}

TEST (LinkTest, ListKeepsOrderAndUnlinkRepairsNeighbours)
{
    Detail::LinkList<Tag> list;
    EXPECT_TRUE (list.empty());

    Detail::Link<Tag> a, b, c;
    a.insertAt (list.tail());
    b.insertAt (list.tail());
    // Inserted at the front, so it comes before a and b, which were appended in turn.
    c.insertAt (list.front());

    std::vector<Detail::Link<Tag>*> order;
    for (auto* l = list.first(); l != list.end(); l = l->next)
        order.push_back (l);
    EXPECT_EQ (order, (std::vector<Detail::Link<Tag>*> { &c, &a, &b }));

    // Takes out the middle link, so both neighbours need repair: c must lead to b, and b must
    // refer back to c.
    a.unlink();
    order.clear();
    for (auto* l = list.first(); l != list.end(); l = l->next)
        order.push_back (l);
    EXPECT_EQ (order, (std::vector<Detail::Link<Tag>*> { &c, &b }));

    b.unlink();
    c.unlink();
    EXPECT_TRUE (list.empty());
}

// Writes its id to a shared log when told, which makes the order of teardown visible. It holds the
// log by reference, so the log must outlive it.
struct RecordingTracker : Tracker
{
    explicit RecordingTracker (std::vector<int>& log, int id) : log (log), id (id) {}
    void trackedObjectDestroyed() override { log.push_back (id); }
    std::vector<int>& log;
    int id;
};

TEST (TrackableTest, TeardownTellsNewestTrackerFirstAndUnlinksEach)
{
    std::vector<int> log;
    RecordingTracker first (log, 1), second (log, 2);
    {
        Trackable object;
        object.addTracker (first);
        object.addTracker (second);
        EXPECT_TRUE (first.isTracking());
    }
    EXPECT_EQ (log, (std::vector<int> { 2, 1 }));
    // The trackers outlive the object. They must be unlinked by now, or their own destructors
    // would reach into a list that no longer exists.
    EXPECT_FALSE (first.isTracking());
    EXPECT_FALSE (second.isTracking());
}

TEST (TrackableTest, TrackerMayDeleteItselfWhenTold)
{
    struct SelfDeleting : Tracker
    {
        explicit SelfDeleting (bool& deleted) : deleted (deleted) {}
        ~SelfDeleting() override { deleted = true; }
        // After this call nothing of the tracker may be read, so the teardown has to unlink it and
        // find its way onward without it.
        void trackedObjectDestroyed() override { delete this; }
        bool& deleted;
    };

    bool deleted = false;
    {
        Trackable object;
        object.addTracker (*new SelfDeleting (deleted));
    }
    EXPECT_TRUE (deleted);
}

TEST (TrackableTest, DestroyedTrackerLeavesTheObjectsList)
{
    Trackable object;
    {
        // Dies before the object it follows. If it stayed in the list, the object's teardown would
        // later call a tracker that is gone.
        Tracker tracker;
        object.addTracker (tracker);
        EXPECT_TRUE (object.hasTrackers());
    }
    EXPECT_FALSE (object.hasTrackers());
}

TEST (TrackingPointerTest, BecomesNullWhenTheObjectDies)
{
    TrackingPointer<Trackable> pointer;
    auto object = std::make_unique<Trackable>();
    pointer.set (object.get());
    EXPECT_EQ (pointer.get(), object.get());
    object.reset();
    EXPECT_EQ (pointer.get(), nullptr);
}

TEST (MultiTrackerTest, DeathOfOneObjectKeepsTheOtherConnection)
{
    struct Recorder : MultiTracker
    {
        // One tracker can follow several objects, so it is told which one died. Only the address
        // is recorded, as the object is in the middle of its destruction.
        void trackedObjectDestroyed (Trackable& object) override
        {
            died.push_back (reinterpret_cast<std::uintptr_t> (&object));
        }
        std::vector<std::uintptr_t> died;
    };

    Recorder tracker;
    auto a = std::make_unique<Trackable>();
    Trackable b;
    tracker.track (*a);
    tracker.track (b);

    // Read before the reset, since a.get() is null afterwards.
    const auto aAddress = reinterpret_cast<std::uintptr_t> (a.get());
    a.reset();
    EXPECT_EQ (tracker.died, (std::vector<std::uintptr_t> { aAddress }));
    EXPECT_TRUE (tracker.isTracking (b));
    EXPECT_TRUE (b.hasTrackers());

    // b is still alive, so this connection ends only by request; the death of a did not touch it.
    tracker.stopTracking (b);
    EXPECT_FALSE (b.hasTrackers());
}

TEST (MultiTrackerTest, DestructorReleasesRemainingConnections)
{
    Trackable a, b;
    {
        MultiTracker tracker;
        tracker.track (a);
        tracker.track (b);
    }
    EXPECT_FALSE (a.hasTrackers());
    EXPECT_FALSE (b.hasTrackers());
}

TEST (ListenerBaseTest, ReceiverDeathMarksTheEntryAndLeavesItLinkedUntilThePurge)
{
    Signal<int, Policy> signal;
    int calls = 0;
    auto receiver = std::make_unique<TypedSignalListener<int>>();
    auto* entry = signal.connect ([&] (int) { ++calls; }, receiver.get());
    // The raw entry pointer must not be used after the purge. The connection follows the same
    // entry and turns null at that point, which the last expectation relies on.
    SignalConnection connection (entry);

    EXPECT_EQ (entry->getReceiver(), receiver.get());
    EXPECT_TRUE (entry->isListLinked());
    receiver.reset();

    EXPECT_EQ (entry->getReceiver(), nullptr);
    EXPECT_TRUE (entry->isRemoved());
    EXPECT_TRUE (entry->isListLinked());
    EXPECT_EQ (signal.numEntries(), 1u);

    signal.emit (1);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (signal.numEntries(), 1u);

    signal.disconnect (nullptr);
    EXPECT_EQ (signal.numEntries(), 0u);
    EXPECT_EQ (connection.get(), nullptr);
}

TEST (ListenerBaseTest, MoveToListLeavesTheOldListFirst)
{
    ListenerImpl<void (*)(), void> entry ([] {}, nullptr);
    Detail::ListenerList first, second;

    entry.moveToList (first.tail());
    // Marked on purpose while in the first list, to show that joining another list clears the
    // mark.
    entry.markRemoved();
    entry.moveToList (second.tail());

    EXPECT_TRUE (first.empty());
    // The list hands out links, so the entry is converted to its link base before the addresses
    // are compared.
    EXPECT_EQ (second.first(), static_cast<Detail::Link<ListenerBase>*> (&entry));
    EXPECT_FALSE (entry.isRemoved());
    EXPECT_TRUE (entry.isListLinked());

    entry.unlinkFromList();
    EXPECT_TRUE (second.empty());
    EXPECT_FALSE (entry.isListLinked());
}

TEST (ListenerBaseTest, BlockedEntryKeepsItsPlaceAndIsCalledAgainWhenUnblocked)
{
    Signal<int, Policy> signal;
    std::vector<int> order;
    signal.connect ([&] (int) { order.push_back (1); });
    auto* second = signal.connect ([&] (int) { order.push_back (2); });
    signal.connect ([&] (int) { order.push_back (3); });

    // Unlike removal, blocking leaves the entry between its neighbours, so unblocking gives 1, 2,
    // 3 again and not 1, 3, 2.
    second->setBlocked (true);
    EXPECT_TRUE (second->isBlocked());
    signal.emit (0);
    EXPECT_EQ (order, (std::vector<int> { 1, 3 }));

    order.clear();
    second->setBlocked (false);
    signal.emit (0);
    EXPECT_EQ (order, (std::vector<int> { 1, 2, 3 }));
}

TEST (SignalConnectionTest, BecomesNullWhenTheSignalDies)
{
    SignalConnection connection;
    {
        Signal<void, Policy> signal;
        connection.set (signal.connect ([] {}));
        EXPECT_NE (connection.get(), nullptr);
    }
    EXPECT_EQ (connection.get(), nullptr);
}
} // namespace
