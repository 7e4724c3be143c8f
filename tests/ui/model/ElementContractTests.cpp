/*
 * Checks how elements tell listeners about changes, and the helpers that convert between values
 * and indexes. The notification tests register listeners on a fake element and start a pass, in
 * most cases through setValue, which notifies only when the stored value changes; so each write
 * uses a value different from the one before. hasListeners shows from outside whether a
 * registration exists, and the listener's log shows what was called. Several tests change the
 * listener list, or destroy one side, in the middle of a pass.
 */
#include "FakeElements.h"

#include "ui/model/ElementIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantor::test;

namespace
{
// Records the five specific notifications and leaves elementChanged to the default expansion.
struct ExpandingListener : ElementListener
{
    // Registrations must end here, while log still exists; a call arriving after this body would
    // write into a destroyed vector.
    ~ExpandingListener() override { stopListening(); }
    void valueChanged (ElementPtr) override { log.push_back ("value"); }
    void rangeChanged (ElementPtr) override { log.push_back ("range"); }
    void textConversionChanged (ElementPtr) override { log.push_back ("text"); }
    void nameChanged (ElementPtr) override { log.push_back ("name"); }
    void enablementChanged (ElementPtr) override { log.push_back ("enablement"); }
    std::vector<std::string> log;
};

// Starts at 0.25 in the default range 0 to 1, so a test must write something other than 0.25 to
// start a pass.
std::shared_ptr<FakeElement> level()
{
    return makeFake ({ .name = "Level", .value = 0.25 });
}

TEST (ElementContract, SameListenerTwiceGivesOneCallPerPassAndOneRemovalEndsIt)
{
    auto element = level();
    RecordingListener listener;
    element->addListener (&listener);
    element->addListener (&listener);
    EXPECT_TRUE (element->hasListeners.get());

    element->setValue (0.5);
    // takeLog also empties the log, so the check after the removal sees only later calls.
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" }));
    EXPECT_EQ (listener.lastElement, element.get());

    element->removeListener (&listener);
    EXPECT_FALSE (element->hasListeners.get());
    // 0.6 differs from the stored 0.5, so a listener still registered would be told. Writing 0.5
    // again would prove nothing.
    element->setValue (0.6);
    EXPECT_TRUE (listener.log.empty());
}

TEST (ElementContract, ListenersAreCalledInOrderOfFirstRegistration)
{
    auto element = level();
    std::vector<std::string> order;
    RecordingListener a, b, c;
    a.onNotification = [&] (const std::string&) { order.push_back ("a"); };
    b.onNotification = [&] (const std::string&) { order.push_back ("b"); };
    c.onNotification = [&] (const std::string&) { order.push_back ("c"); };
    element->addListener (&b);
    element->addListener (&a);
    element->addListener (&c);
    // b already holds the first place. Adding it again neither moves it to the end nor gives it a
    // second call.
    element->addListener (&b);

    element->setValue (0.9);
    EXPECT_EQ (order, (std::vector<std::string> { "b", "a", "c" }));
}

TEST (ElementContract, ListenerRemovingItselfDuringAPassIsNotCalledAgainAndLaterOnesStillAre)
{
    auto element = level();
    RecordingListener self, after;
    // The listener logs the word before it runs this callback, so the pass in which it removes
    // itself still counts as its one call.
    self.onNotification = [&] (const std::string&) { element->removeListener (&self); };
    element->addListener (&self);
    element->addListener (&after);

    element->setValue (0.4);
    element->setValue (0.5);
    EXPECT_EQ (self.log.size(), 1u);
    EXPECT_EQ (after.log.size(), 2u);
}

TEST (ElementContract, ListenerRegisteredDuringAPassIsCalledLaterInThatPass)
{
    auto element = level();
    RecordingListener first, late;
    // late joins behind the position the pass has reached, so the pass has to notice entries added
    // while it runs.
    first.onNotification = [&] (const std::string&) { element->addListener (&late); };
    element->addListener (&first);

    element->setValue (0.4);
    EXPECT_EQ (late.log, (std::vector<std::string> { "value" }));
}

TEST (ElementContract, DestroyedListenerIsNeverCalledAndItsRegistrationEnds)
{
    auto element = level();
    auto listener = std::make_unique<RecordingListener>();
    element->addListener (listener.get());
    EXPECT_TRUE (element->hasListeners.get());

    // No removeListener here: the listener's own destructor calls stopListening, and that alone
    // must clear the entry in the element.
    listener.reset();
    EXPECT_FALSE (element->hasListeners.get());
    element->setValue (0.7); // would touch freed memory if the registration lived on
}

TEST (ElementContract, ListenerDestroyedDuringAPassByAnEarlierListenerIsSkipped)
{
    auto element = level();
    auto victim = std::make_unique<RecordingListener>();
    RecordingListener killer;
    // killer is registered first, so victim is gone before its turn comes. In the second pass the
    // reset acts on an empty pointer and does nothing.
    killer.onNotification = [&] (const std::string&) { victim.reset(); };
    element->addListener (&killer);
    element->addListener (victim.get());

    element->setValue (0.3);
    EXPECT_EQ (victim, nullptr);
    EXPECT_TRUE (element->hasListeners.get());
    element->setValue (0.4);
    EXPECT_EQ (killer.log.size(), 2u);
}

TEST (ElementContract, ListenerDestroyingItselfInsideItsCallEndsCleanly)
{
    auto element = level();
    auto* listener = new RecordingListener();
    // Deleting the listener also destroys the function object that is running, so nothing may be
    // touched after the delete. RecordingListener calls onNotification as its last step for the
    // same reason to hold.
    listener->onNotification = [listener] (const std::string&) { delete listener; };
    element->addListener (listener);

    element->setValue (0.3);
    EXPECT_FALSE (element->hasListeners.get());
    element->setValue (0.4);
}

TEST (ElementContract, ElementDyingWhileAListenerLivesEndsTheRegistrationWithoutCallingIt)
{
    RecordingListener listener;
    bool listenedWhenDestroyed = true;
    auto element = level();
    element->addListener (&listener);

    struct Watcher : TypedSignalListener<void>
    {
    } watcher;
    // The flag starts as true and the element has a listener at this point, so a false can only
    // come from a signal sent while the element is being destroyed.
    element->hasListeners.connect ([&] (bool listened) { listenedWhenDestroyed = listened; }, &watcher);

    element.reset();
    EXPECT_FALSE (listenedWhenDestroyed);
    EXPECT_TRUE (listener.log.empty());
    EXPECT_FALSE (listener.hasTrackers());
}

TEST (ElementContract, ElementReleasedByItsLastHolderDuringItsOwnPassLivesUntilThePassEnds)
{
    auto element = level();
    RecordingListener releaser, after;
    releaser.onNotification = [&] (const std::string&) { element.reset(); };
    element->addListener (&releaser);
    element->addListener (&after);

    // element becomes null during the call, so the call goes through a plain pointer. The pass
    // itself has to keep the element alive until after has been called; raw must not be used once
    // setValue returns.
    auto* raw = element.get();
    raw->setValue (0.9);
    EXPECT_EQ (element, nullptr);
    EXPECT_EQ (after.log, (std::vector<std::string> { "value" }));
    EXPECT_FALSE (releaser.hasTrackers());
}

TEST (ElementContract, DefaultElementChangedExpandsToFiveCallsInOrder)
{
    auto element = level();
    ExpandingListener listener;
    element->addListener (&listener);
    // ExpandingListener does not override elementChanged, so the base's default runs and makes the
    // five calls, the range before the value.
    element->announce (&ElementListener::elementChanged);
    EXPECT_EQ (listener.log, (std::vector<std::string> { "range", "value", "text", "name", "enablement" }));
}

TEST (ElementContract, AnElementNotOwnedBySharedPointerNotifiesNobodyAndDoesNotThrow)
{
    // On the stack no shared pointer owns the element, so there is no ElementPtr to pass to a
    // listener. The write itself must still go through quietly.
    FakeElement element ({ .name = "Loose" });
    RecordingListener listener;
    element.addListener (&listener);
    EXPECT_NO_THROW (element.setValue (0.5));
    EXPECT_TRUE (listener.log.empty());
}

// One row: a value in the range start to end, spread over count positions, and the expected index.
// For 0.6 in 0 to 1 with 5 positions that is 0.6 * 4 = 2.4, so index 2.
struct CountCase
{
    double start, end, value;
    // Wider than the int index, so that a row can ask for more positions than an index can hold;
    // such a position gives 0, not the last index.
    std::uint64_t count;
    int index;
};

TEST (ElementIndexHelpers, CountValueToIndex)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CountCase cases[] = {
        { 0.0, 1.0, 0.6, 5, 2 }, // 2.4
        { 0.0, 1.0, 0.625, 5, 3 }, // 2.5: halves away from zero
        { 0.0, 1.0, 7.0, 5, 4 }, // above the end: count - 1
        { 0.0, 1.0, -3.0, 5, 0 }, // below the start
        { 0.0, 1.0, 0.6, 1, 0 }, // one position
        { 0.5, 0.5, 0.5, 5, 0 }, // zero width
        { 0.0, 1.0, nan, 5, 0 }, // not a number: index 0
        { 0.0, nan, 0.5, 5, 0 }, // a range end that is not a number
        { 0.0, 1.0, 1.0, 1ull << 40, 0 }, // a position beyond 32 bits
    };
    for (const auto& c : cases)
    {
        auto element = makeFake ({ .range = { c.start, c.end } });
        EXPECT_EQ (countValueToIndex (element.get(), c.value, c.count), c.index) << c.value << " of " << c.count;
    }
}

TEST (ElementIndexHelpers, StepHelpersAndInvalidElements)
{
    // With a step of 0.25, 0.6 lies at 2.4 steps and gives index 2, and 1.0 gives 4. Five evenly
    // spread positions are also 0.25 apart.
    auto element = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25 });
    EXPECT_EQ (stepValueToIndex (element.get(), 0.6), 2);
    EXPECT_EQ (stepValueToIndex (element.get(), 1.0), 4);
    EXPECT_EQ (stepValueToIndex (element.get(), std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_DOUBLE_EQ (stepIndexToValue (element.get(), 3), 0.75);
    EXPECT_DOUBLE_EQ (countIndexToValue (element.get(), 1, 5), 0.25);

    // A step of zero cannot be divided by, so every value maps to index 0.
    auto unstepped = makeFake ({ .fine = 0.0 });
    for (const double value : { 0.0, 0.3, 1.0 })
        EXPECT_EQ (stepValueToIndex (unstepped.get(), value), 0);

    // On a valid element 0.5 would be index 2 and index 2 of 5 would be 0.5, so the zeros show
    // that validity decides the answer.
    auto broken = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25, .value = 0.5, .valid = false });
    EXPECT_EQ (stepValueToIndex (broken.get(), 0.5), 0);
    EXPECT_EQ (countIndexToValue (broken.get(), 2, 5), 0.0);
    EXPECT_EQ (stepValueToIndex (nullptr, 0.5), 0);

    // NaN compares unequal to 0.0, so a test for a zero step alone would let it through.
    auto nanStep = makeFake ({ .fine = std::numeric_limits<double>::quiet_NaN() });
    EXPECT_EQ (stepValueToIndex (nanStep.get(), 0.5), 0);
}

TEST (ElementIndexHelpers, LeafClampAndRounding)
{
    EXPECT_EQ (clampIntoRange (1.5, { 0.0, 1.0 }), 1.0);
    EXPECT_EQ (clampIntoRange (-0.5, { 0.0, 1.0 }), 0.0);
    EXPECT_EQ (clampIntoRange (0.5, { 1.0, 0.0 }), 1.0); // a reversed range gives its start
    EXPECT_EQ (roundToIndex (2.5), 3);
    EXPECT_EQ (roundToIndex (-2.5), -3);
    // 3e9 is above the largest 32-bit int. Such results become 0 instead of being limited to the
    // nearest int.
    EXPECT_EQ (roundToIndex (3e9), 0);
    EXPECT_EQ (roundToIndex (std::numeric_limits<double>::infinity()), 0);
}

TEST (ElementIndexHelpers, IsSameElement)
{
    // Both have the same name and value, so only identity can tell them apart.
    auto a = level();
    auto b = level();
    EXPECT_TRUE (isSameElement (nullptr, nullptr, 0));
    EXPECT_FALSE (isSameElement (a, nullptr, 0));
    EXPECT_FALSE (isSameElement (nullptr, a, 1));
    EXPECT_TRUE (isSameElement (a, a, 2));
    EXPECT_FALSE (isSameElement (a, b, 2));
}
} // namespace
