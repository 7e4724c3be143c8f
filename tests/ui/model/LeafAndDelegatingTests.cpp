/*
 * Checks leaf elements, which hold a value of their own, and delegating ones, which pass reads and
 * writes on to a target. Notifications run the other way: a change in the leaf travels up through
 * the layers to a RecordingListener, which logs its kind and the element it names. The tests pin
 * when a layer is registered with its target, how a chain survives losing or swapping a target,
 * and which changes are swallowed. Order matters in most cases, because takeLog empties the log
 * before the next step is judged.
 */
#include "FakeElements.h"

#include "ui/model/CachingElement.h"
#include "ui/model/DecoratorElements.h"
#include "ui/model/DelegatingElement.h"
#include "ui/model/ElementIndex.h"
#include "ui/model/FixedElement.h"
#include "ui/model/LocalElement.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor::test;

namespace
{
TEST (DelegatingElement, ConnectsToItsTargetOnlyWhileListenedAndReemitsNamingItself)
{
    auto leaf = makeFake ({ .name = "Level", .value = 0.25 });
    // Listening on top has to pull up the whole chain: top registers with middle, and that
    // registration makes middle register with the leaf.
    auto middle = std::make_shared<FixedDelegatingElement> (leaf);
    auto top = std::make_shared<FixedDelegatingElement> (middle);

    EXPECT_EQ (top->getValue(), 0.25);
    EXPECT_EQ (top->getName(), "Level");
    EXPECT_FALSE (leaf->hasListeners.get());
    EXPECT_FALSE (middle->hasListeners.get());

    {
        // The inner scope ends the registration by destroying the listener; there is no explicit
        // removal, and both layers below must still disconnect.
        RecordingListener listener;
        top->addListener (&listener);
        EXPECT_TRUE (middle->hasListeners.get());
        EXPECT_TRUE (leaf->hasListeners.get());

        leaf->setValue (0.5);
        EXPECT_EQ (listener.log, (std::vector<std::string> { "value" }));
        // The listener knows only the element it registered with, so the notification must name
        // top and not the leaf where the change began.
        EXPECT_EQ (listener.lastElement, top.get());
    }
    EXPECT_FALSE (middle->hasListeners.get());
    EXPECT_FALSE (leaf->hasListeners.get());
}

TEST (DelegatingElement, InnermostElementByMode)
{
    auto leaf = makeFake ({});
    auto middle = std::make_shared<FixedDelegatingElement> (leaf);
    auto top = std::make_shared<FixedDelegatingElement> (middle);
    // Modes 1 and 2 walk down through both fixed layers to the leaf, while modes 0 and 3 stop at
    // the element asked. That is why isSameElement finds top and leaf equal under mode 2 but not
    // under mode 0.
    EXPECT_EQ (top->getInnermostElement (0), top.get());
    EXPECT_EQ (top->getInnermostElement (1), leaf.get());
    EXPECT_EQ (top->getInnermostElement (2), leaf.get());
    EXPECT_EQ (top->getInnermostElement (3), top.get());
    EXPECT_TRUE (isSameElement (top, leaf, 2));
    EXPECT_FALSE (isSameElement (top, leaf, 0));
}

TEST (DelegatingElement, WithoutTargetAnswersNeutrally)
{
    auto orphan = std::make_shared<FixedDelegatingElement> (nullptr);
    EXPECT_FALSE (orphan->isValid());
    EXPECT_EQ (orphan->getIncrement (0), 1.0);
    EXPECT_EQ (orphan->getValueRange(), (ElementRange {}));
    EXPECT_EQ (orphan->getInnermostElement (2), orphan.get());
    // Writing to and listening on an element without a target has no result to compare; the point
    // is that both calls return normally.
    orphan->setValue (1.0);
    RecordingListener listener;
    orphan->addListener (&listener);
}

TEST (DelegatingElement, RepointingMovesTheRegistrationAndTellsElementChanged)
{
    auto first = makeFake ({ .name = "First" });
    auto second = makeFake ({ .name = "Second" });
    auto element = std::make_shared<DelegatingElement> (first);
    RecordingListener listener;
    element->addListener (&listener);
    EXPECT_TRUE (first->hasListeners.get());

    // Swapping the target while somebody listens must move the registration along. It is told as a
    // single element change, since name, value and range may all differ at once.
    element->targetProperty.set (second);
    EXPECT_FALSE (first->hasListeners.get());
    EXPECT_TRUE (second->hasListeners.get());
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_EQ (element->getName(), "Second");

    // Setting the target it already has is no change, so nothing is sent.
    element->targetProperty.set (second);
    EXPECT_TRUE (listener.log.empty());

    element->targetProperty.set (nullptr);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_FALSE (element->isValid());
    EXPECT_FALSE (second->hasListeners.get());
}

TEST (DelegatingElement, DecoratorReleasedDuringItsReemissionDiesCleanly)
{
    auto leaf = makeFake ({});
    auto decorator = std::make_shared<InvertingElement> (leaf);
    RecordingListener listener;
    // The callback drops the last owner held by the test while the decorator is still sending. The
    // object must live until its second notification is out, which the two log entries prove, and
    // must then leave the leaf without a listener.
    listener.onNotification = [&] (const std::string&) { decorator.reset(); };
    decorator->addListener (&listener);

    leaf->changeRange ({ 0.0, 2.0 }, 0.5); // range and value are re-emitted; the first lets go
    EXPECT_EQ (decorator, nullptr);
    EXPECT_EQ (listener.log, (std::vector<std::string> { "range", "value" }));
    EXPECT_FALSE (leaf->hasListeners.get());
    leaf->setValue (0.3);
}

TEST (FixedElement, ParsesTheFullDescription)
{
    // The value text comes from displayString, not from the number 0.5. The element is valid but
    // not enabled, so the later write of 0.9 leaves 0.5 in place.
    const auto element = parseFixedElement ("displayRange 0 1 valueRange 0 1 fineIncrement 0.1 coarseIncrement 0.5 "
                                            "defaultValue 0 displayString 'two words' name 'Gain' value 0.5");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getValue(), 0.5);
    EXPECT_EQ (element->getValueText(), "two words");
    EXPECT_EQ (element->getName(), "Gain");
    EXPECT_EQ (element->getIncrement (1), 0.5);
    EXPECT_EQ (element->getIncrement (0), 0.1);
    EXPECT_TRUE (element->isValid());
    EXPECT_FALSE (element->isEnabled());
    element->setValue (0.9);
    EXPECT_EQ (element->getValue(), 0.5);
}

TEST (FixedElement, RejectsMalformedDescriptions)
{
    // Each text breaks one thing: a misspelt key, a key without its number, two spaces where one
    // is expected, and no content at all. The parser answers null instead of filling gaps with
    // defaults.
    const char* texts[] = {
        "displayRange 0 1 valueRange 0 1 fineIncrement 0.1 coarseIncrement 0.5 defaultValue 0 displayString 'x' name "
        "'n' valu 0.5",
        "displayRange 0 1 valueRange 0 1 fineIncrement 0.1 coarseIncrement 0.5 defaultValue 0 displayString 'x' name "
        "'n' value",
        "displayRange 0 1 valueRange 0 1  fineIncrement 0.1 coarseIncrement 0.5 defaultValue 0 displayString 'x' name "
        "'n' value 0.5",
        "",
    };
    for (const auto* text : texts)
        EXPECT_EQ (parseFixedElement (text), nullptr) << text;
}

TEST (LocalElement, ClampsAndRoundsWritesAndAlwaysTells)
{
    // Four choices starting at 0 give the range 0 to 3.
    auto element = std::make_shared<LocalElement> ("Tab - 4", 4u, 0u);
    element->storage.set (std::make_shared<SimpleLocalStorage>());
    RecordingListener listener;
    element->addListener (&listener);

    struct Case
    {
        double written, read;
    };
    // 7.0 is limited to 3, -2.0 to 0, and 1.5 rounds up to 2. The last case writes the 2 that is
    // already there and must still be told, unlike a write through a CachingElement.
    for (const auto& c : { Case { 7.0, 3.0 }, Case { -2.0, 0.0 }, Case { 1.5, 2.0 }, Case { 2.0, 2.0 } })
    {
        element->setValue (c.written);
        EXPECT_EQ (element->getValue(), c.read) << c.written;
        EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" })) << c.written;
    }

    // NaN can be neither limited nor rounded to a choice, so the write is dropped and the 2 from
    // the last case stays.
    element->setValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (element->getValue(), 2.0);
    EXPECT_EQ (element->getValueRange(), (ElementRange { 0.0, 3.0 }));
}

TEST (LocalElement, FollowsItsStore)
{
    auto element = std::make_shared<LocalElement> ("Tab - 4", 4u, 1u);
    RecordingListener listener;
    element->addListener (&listener);
    EXPECT_FALSE (element->isValid());
    // Without a store the element is invalid but still reports its default, here 1.
    EXPECT_EQ (element->getValue(), 1.0);

    auto store = std::make_shared<SimpleLocalStorage>();
    store->setValue ("Tab - 4", 2);
    // The value moves from the default 1 to the stored 2, yet only the enablement change is told;
    // listeners have to read the value again on that notification.
    element->storage.set (store);
    EXPECT_TRUE (element->isEnabled());
    EXPECT_EQ (element->getValue(), 2.0);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement" }));

    auto other = std::make_shared<SimpleLocalStorage>();
    other->setValue ("Tab - 4", 9);
    element->setValue (3.0);
    element->storage.set (other);
    EXPECT_EQ (*store->getValue ("Tab - 4"), 3); // written back on exchange
    EXPECT_EQ (element->getValue(), 1.0); // 9 is out of range: the default
    // The first entry comes from writing 3, the second from the exchange. Going from one store to
    // another leaves the enablement as it was, so this time the value is told.
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value", "value" }));

    other->setValue ("Tab - 4", -1);
    element->storage.set (nullptr);
    element->storage.set (other);
    EXPECT_EQ (element->getValue(), 1.0); // a negative stored value counts as too large
}

TEST (LocalElement, DyingElementLeavesItsValueInTheStore)
{
    auto store = std::make_shared<SimpleLocalStorage>();
    {
        // The name doubles as the key in the store, which is how the second element below finds
        // the 2 that the first one wrote back when it was destroyed.
        auto element = std::make_shared<LocalElement> ("Voice - 3", 3u, 0u);
        element->storage.set (store);
        element->setValue (2.0);
    }
    auto again = std::make_shared<LocalElement> ("Voice - 3", 3u, 0u);
    again->storage.set (store);
    EXPECT_EQ (again->getValue(), 2.0);
    EXPECT_FALSE (store->getValue ("unknown").has_value());
}

TEST (CachingElement, TellsOnlyRealChanges)
{
    auto leaf = makeFake ({ .name = "Level", .value = 0.25 });
    auto cache = std::make_shared<CachingElement> (leaf);
    RecordingListener listener;
    cache->addListener (&listener);
    EXPECT_TRUE (leaf->hasListeners.get());

    // The leaf announces without having changed; the cache compares with its copy, finds 0.25
    // again and stays silent.
    leaf->announce (&ElementListener::valueChanged); // same value
    EXPECT_TRUE (listener.log.empty());
    leaf->setValue (0.5);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" }));
    EXPECT_EQ (listener.lastElement, cache.get());

    leaf->announce (&ElementListener::nameChanged);
    EXPECT_TRUE (listener.log.empty());
    leaf->setName ("Renamed");
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "name" }));

    leaf->announce (&ElementListener::enablementChanged);
    EXPECT_TRUE (listener.log.empty());
    leaf->changeValidity (true, false);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement" }));
    EXPECT_FALSE (cache->isEnabled());
}

TEST (CachingElement, WritingTheCachedValueDoesNotReachTheTarget)
{
    auto leaf = makeFake ({ .value = 0.25 });
    auto cache = std::make_shared<CachingElement> (leaf);
    RecordingListener listener;
    cache->addListener (&listener);

    // The cache already holds 0.25, so the write ends there and the target's call count stays 0.
    // Writing 0.75 differs from the copy and goes through once.
    cache->setValue (0.25);
    EXPECT_EQ (leaf->setValueCalls, 0);
    cache->setValue (0.75);
    EXPECT_EQ (leaf->setValueCalls, 1);
    EXPECT_EQ (cache->getValue(), 0.75);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" }));
}

TEST (CachingElement, RangeChangesReachListenersOnlyAfterARead)
{
    auto leaf = makeFake ({});
    auto cache = std::make_shared<CachingElement> (leaf);
    RecordingListener listener;
    cache->addListener (&listener);

    // Nobody has read the range through the cache yet, so this change is not passed on. The read
    // that follows is what makes the next change count as news.
    leaf->changeRange ({ 0.0, 2.0 }, 0.5);
    EXPECT_TRUE (listener.log.empty());
    EXPECT_EQ (cache->getValueRange(), (ElementRange { 0.0, 2.0 }));
    leaf->changeRange ({ 0.0, 3.0 }, 0.5);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "range" }));
    EXPECT_EQ (cache->getIncrement (0), 0.5);
}

TEST (CachingElement, UnwatchedItKeepsItsCopiesAndReReadsWhenWatchedAgain)
{
    auto leaf = makeFake ({ .value = 0.25 });
    auto cache = std::make_shared<CachingElement> (leaf);
    EXPECT_FALSE (leaf->hasListeners.get());

    // An unwatched cache is not registered with the leaf and cannot notice this write, so it goes
    // on answering with its old copy.
    leaf->setValue (0.5);
    EXPECT_EQ (cache->getValue(), 0.25);

    RecordingListener listener;
    // Registering refreshes the copies before anything is sent, so the new listener reads 0.5
    // without being told of a change.
    cache->addListener (&listener);
    EXPECT_EQ (cache->getValue(), 0.5);
    EXPECT_TRUE (listener.log.empty());
    // Under mode 0 a cache counts as the same element as its target, whereas a
    // FixedDelegatingElement does not.
    EXPECT_TRUE (isSameElement (cache, leaf, 0));
}
} // namespace
