/*
 * Checks that a notifier calls its listeners in order and copes with listeners that die or leave
 * before, during or between calls. Recorder listeners append one line per call to a log vector
 * owned by the test: the log shows who was called, and numEntries() what the notifier still holds.
 * The two can differ, since an entry may outlast its listener until a call or an addition purges
 * it. The typed tests run once per locking policy, on a single thread.
 */
#include "runtime/Notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct ChangeListener : Trackable
{
    virtual ~ChangeListener() = default;
    virtual void changed (int value, const std::string& name) = 0;
};

// Keeps a reference to the log, so the log must outlive the recorder; the tests declare it first.
// With id "a", changed (3, "x") appends "a:x=3".
struct Recorder : ChangeListener
{
    explicit Recorder (std::vector<std::string>& log, std::string id) : log (log), id (std::move (id)) {}
    void changed (int value, const std::string& name) override
    {
        log.push_back (id + ":" + name + "=" + std::to_string (value));
    }
    std::vector<std::string>& log;
    std::string id;
};

template <typename P>
class NotifierTest : public ::testing::Test
{
};
using Policies = ::testing::Types<LockingPolicies::UIThreadOnly, LockingPolicies::SpinLockLocking>;
TYPED_TEST_SUITE (NotifierTest, Policies);

TYPED_TEST (NotifierTest, CallsEveryListenerInOrderWithTheArguments)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder a (log, "a"), b (log, "b"), front (log, "f");
    notifier.add (a);
    notifier.add (b);
    // Passing false puts the listener at the front, so it is called before a and b although it was
    // added last.
    notifier.add (front, false);

    notifier.call (&ChangeListener::changed, 3, std::string ("x"));
    EXPECT_EQ (log, (std::vector<std::string> { "f:x=3", "a:x=3", "b:x=3" }));
}

TYPED_TEST (NotifierTest, AddingAListenerAlreadyPresentLeavesOneEntry)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder a (log, "a");
    notifier.add (a);
    notifier.add (a);
    notifier.add (a, false);
    EXPECT_EQ (notifier.numEntries(), 1u);
    notifier.call (&ChangeListener::changed, 1, std::string ("v"));
    EXPECT_EQ (log.size(), 1u);
}

TYPED_TEST (NotifierTest, DeadListenerIsSkippedAndPurgedRightAfterTheNextCall)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder a (log, "a");
    auto b = std::make_unique<Recorder> (log, "b");
    notifier.add (a);
    notifier.add (*b);

    // Destruction leaves the entry behind without a live listener, so the count stays at 2 until
    // the call below purges it.
    b.reset();
    EXPECT_EQ (notifier.numEntries(), 2u);
    notifier.call (&ChangeListener::changed, 2, std::string ("y"));
    EXPECT_EQ (log, (std::vector<std::string> { "a:y=2" }));
    EXPECT_EQ (notifier.numEntries(), 1u);
}

// A notifier that never calls while listeners come and go (an element that never changes, watched by every
// page an editor builds) keeps no entry of a dead listener past the next addition.
TYPED_TEST (NotifierTest, DeadListenersArePurgedWhenAListenerIsAddedWithoutACall)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder kept (log, "kept");
    notifier.add (kept);

    for (int i = 0; i < 100; ++i)
    {
        auto passing = std::make_unique<Recorder> (log, "passing");
        notifier.add (*passing);
    }
    // Each addition purges the listener that died at the end of the previous turn. Only the
    // hundredth has no addition after it, so at most kept and that one remain.
    EXPECT_LE (notifier.numEntries(), 2u);

    notifier.call (&ChangeListener::changed, 4, std::string ("w"));
    EXPECT_EQ (log, (std::vector<std::string> { "kept:w=4" }));
}

TYPED_TEST (NotifierTest, ListenerDyingInsideACallIsNotCalledLater)
{
    struct Killer : ChangeListener
    {
        void changed (int, const std::string&) override { victim.reset(); }
        std::unique_ptr<Recorder> victim;
    };

    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Killer killer;
    // The killer is added first, so the victim dies while the same call has still to reach its
    // entry.
    killer.victim = std::make_unique<Recorder> (log, "v");
    notifier.add (killer);
    notifier.add (*killer.victim);

    notifier.call (&ChangeListener::changed, 1, std::string ("z"));
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (notifier.numEntries(), 1u);
}

TYPED_TEST (NotifierTest, ListenerMayDestroyItselfInsideItsOwnCall)
{
    struct SelfDestroying : ChangeListener
    {
        void changed (int, const std::string&) override { delete this; }
    };

    Notifier<ChangeListener, TypeParam> notifier;
    // On the heap because the listener deletes itself; the notifier must not touch it once
    // changed() has returned.
    notifier.add (*new SelfDestroying());
    notifier.call (&ChangeListener::changed, 1, std::string ("s")); // must not wait for itself
    notifier.call (&ChangeListener::changed, 1, std::string ("s"));
    EXPECT_EQ (notifier.numEntries(), 0u);
}

TYPED_TEST (NotifierTest, BlockedBitIsIgnoredByNotifiers)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder a (log, "a");
    auto* entry = notifier.add (a);
    ASSERT_NE (entry, nullptr);
    // A listener that is already present yields null instead of its entry, so only the first
    // result can be used below.
    EXPECT_EQ (notifier.add (a), nullptr);

    entry->setBlocked (true);
    notifier.call (&ChangeListener::changed, 1, std::string ("b"));
    EXPECT_EQ (log, (std::vector<std::string> { "a:b=1" }));
}

TYPED_TEST (NotifierTest, RemovedListenerIsDeletedAtOnceOutsideACall)
{
    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Recorder a (log, "a"), b (log, "b");
    notifier.add (a);
    notifier.add (b);

    EXPECT_TRUE (notifier.remove (a));
    EXPECT_FALSE (notifier.remove (a));
    EXPECT_EQ (notifier.numEntries(), 1u);
    EXPECT_FALSE (a.hasTrackers());
    notifier.call (&ChangeListener::changed, 4, std::string ("r"));
    EXPECT_EQ (log, (std::vector<std::string> { "b:r=4" }));

    // Adding again after a removal makes a fresh entry at the end, so a now comes after b.
    notifier.add (a);
    notifier.call (&ChangeListener::changed, 5, std::string ("r"));
    EXPECT_EQ (log, (std::vector<std::string> { "b:r=4", "b:r=5", "a:r=5" }));
}

TYPED_TEST (NotifierTest, ListenerRemovedInsideACallIsSkippedAndPurgedByALaterCall)
{
    struct Remover : ChangeListener
    {
        void changed (int, const std::string&) override
        {
            notifier->remove (*this);
            // The entry must stay while the call is walking the list, so the count still includes
            // it: 2, not 1.
            entriesDuringCall = notifier->numEntries();
        }
        Notifier<ChangeListener, TypeParam>* notifier = nullptr;
        std::size_t entriesDuringCall = 0;
    };

    Notifier<ChangeListener, TypeParam> notifier;
    std::vector<std::string> log;
    Remover remover;
    remover.notifier = &notifier;
    Recorder after (log, "after");
    notifier.add (remover);
    notifier.add (after);

    notifier.call (&ChangeListener::changed, 1, std::string ("x"));
    EXPECT_EQ (remover.entriesDuringCall, 2u);
    EXPECT_EQ (log, (std::vector<std::string> { "after:x=1" }));

    notifier.call (&ChangeListener::changed, 2, std::string ("x"));
    EXPECT_EQ (log, (std::vector<std::string> { "after:x=1", "after:x=2" }));
    EXPECT_EQ (notifier.numEntries(), 1u);
}

TYPED_TEST (NotifierTest, TeardownWithLiveListenersLeavesThemUntracked)
{
    std::vector<std::string> log;
    // Declared outside the notifier's scope so that it outlives the notifier and can be asked
    // afterwards.
    Recorder a (log, "a");
    {
        Notifier<ChangeListener, TypeParam> notifier;
        notifier.add (a);
        EXPECT_TRUE (a.hasTrackers());
    }
    EXPECT_FALSE (a.hasTrackers());
}

TEST (UnicastNotifierTest, AnswersTheDefaultWithoutAListener)
{
    struct Asker
    {
        virtual ~Asker() = default;
        virtual bool mayStealVoice (int voice) { return voice > 3; }
    };

    UnicastNotifier<Asker> notifier;
    // The default is the opposite of the listener's answer, which shows where the result came
    // from. Without a listener, voice 1 gives the default true; with one, 1 > 3 gives false, and
    // voice 5 gives true against a default of false.
    EXPECT_TRUE (notifier.ask (&Asker::mayStealVoice, true, 1));
    Asker asker;
    notifier.setListener (&asker);
    EXPECT_FALSE (notifier.ask (&Asker::mayStealVoice, true, 1));
    EXPECT_TRUE (notifier.ask (&Asker::mayStealVoice, false, 5));
}
} // namespace
