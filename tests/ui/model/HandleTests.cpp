/*
 * Tests the layers between a caller and an element: handles, which give neutral answers and drop
 * writes when the element cannot take them, and index accessors, which show a value as a position
 * in a list. One accessor takes its positions from the fine increment, the other from a given
 * count. Both listen to the element and forward its notifications to an optional target. The
 * lifetime of a registration differs: a connected handle leaves it to the listener, while an
 * accessor ends it when it is destroyed.
 */
#include "FakeElements.h"

#include "ui/model/IndexAccessors.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
TEST (ElementHandle, EmptyHandleAnswersNeutralValuesAndDropsWrites)
{
    const ElementHandle handle;
    EXPECT_FALSE (handle.isValid());
    EXPECT_FALSE (handle.isEnabled());
    // The neutral increment is 1.0, not 0.0, so dividing by it stays defined.
    EXPECT_EQ (handle.getIncrement (1), 1.0);
    EXPECT_EQ (handle.getValueRange(), (ElementRange { 0.0, 0.0 }));
    EXPECT_EQ (handle.getValue(), 0.0);
    EXPECT_TRUE (handle.getName().isEmpty());
    EXPECT_EQ (handle.getNumericInputDisplayData(), nullptr);
    // There is no state to look at after these writes; the test is that they return normally.
    handle.setValue (0.5);
    handle.setGestureActive (true);
    handle.setName ("x");
}

TEST (ElementHandle, ValidButDisabledElementAnswersAndDropsWrites)
{
    auto element = makeFake ({ .name = "Level", .value = 0.25, .enabled = false });
    const ElementHandle handle (element);
    EXPECT_EQ (handle.getValue(), 0.25);
    EXPECT_EQ (handle.getName(), "Level");
    handle.setValue (0.9);
    handle.setGestureActive (true);
    // setValueCalls also counts writes that change nothing, so 0 means the handle never called the
    // element.
    EXPECT_EQ (element->setValueCalls, 0);
    EXPECT_TRUE (element->gestures.empty());
}

TEST (ElementHandle, InvalidElementReadsNeutral)
{
    // The range and value differ from the neutral answers, so real data leaking through would
    // show.
    auto element = makeFake ({ .name = "Level", .range = { 2.0, 3.0 }, .value = 2.5, .valid = false });
    const ElementHandle handle (element);
    EXPECT_EQ (handle.getValue(), 0.0);
    EXPECT_EQ (handle.getValueRange(), (ElementRange { 0.0, 0.0 }));
    EXPECT_EQ (handle.getIncrement (0), 1.0);
    EXPECT_TRUE (handle.getValueText().isEmpty());
    // Enablement is passed on independently of validity; the fake is enabled by default.
    EXPECT_TRUE (handle.isEnabled());
}

TEST (ElementHandle, ValueForTextAsksOnlyElementsThatConvert)
{
    // Would answer 9.0 if asked, so the 0.0 below must come from the handle, and asked confirms
    // that no call was made.
    struct NoConversion : FakeElement
    {
        using FakeElement::FakeElement;
        bool canGetValueForText() override { return false; }
        double getValueForText (juce::String) override
        {
            ++asked;
            return 9.0;
        }
        int asked = 0;
    };
    auto element = std::make_shared<NoConversion> (FakeElement::Setup {});
    EXPECT_EQ (ElementHandle (element).getValueForText ("0.5"), 0.0);
    EXPECT_EQ (element->asked, 0);
    EXPECT_EQ (ElementHandle (makeFake ({})).getValueForText ("0.5"), 0.5);
}

TEST (ElementHandle, ConnectedHandleRegistersUntilTheListenerDies)
{
    auto element = makeFake ({});
    auto listener = std::make_unique<RecordingListener>();
    {
        // The inner block destroys the handle while the listener lives on, which separates the two
        // lifetimes.
        const ConnectedElementHandle handle (element, listener.get());
        EXPECT_TRUE (element->hasListeners.get());
    }
    EXPECT_TRUE (element->hasListeners.get()); // the handle never removes its listener
    element->setValue (0.5);
    EXPECT_EQ (listener->log, (std::vector<std::string> { "value" }));
    // The listener's destructor calls stopListening, and this is what ends the registration.
    listener.reset();
    EXPECT_FALSE (element->hasListeners.get());

    const ConnectedElementHandle empty (nullptr, nullptr);
    EXPECT_FALSE (empty.isValid());
}

TEST (IndexAccessor, StepPositionsFollowTheFineIncrement)
{
    // A width of 1.0 in steps of 0.25 gives indexes 0 to 4. The value 0.6 is 2.4 steps from the
    // start, so index 2, and index 3 writes 0.75.
    auto element = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25, .value = 0.6 });
    const DataModelElementIndexAccessor accessor (element, nullptr);
    EXPECT_EQ (accessor.getMaximumIndex(), 4);
    EXPECT_EQ (accessor.getIndex(), 2);
    accessor.setIndex (3);
    EXPECT_EQ (element->getValue(), 0.75);
}

TEST (IndexAccessor, AlternativePositionsSpreadEvenly)
{
    // The fine step of 0.01 plays no part: five positions lie 0.25 apart, so 0.6 reads as index 2
    // and index 1 writes 0.25.
    auto element = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.01, .value = 0.6 });
    const DataModelElementAlternativeIndexAccessor accessor (5, element, nullptr);
    EXPECT_EQ (accessor.getMaximumIndex(), 4);
    EXPECT_EQ (accessor.getIndex(), 2);
    accessor.setIndex (1);
    EXPECT_EQ (element->getValue(), 0.25);
}

TEST (IndexAccessor, IndexesFromCallersAreClampedIntoTheList)
{
    auto element = makeFake ({ .range = { 0.0, 3.0 }, .fine = 1.0, .value = 1.0, .texts = { "A", "B", "C", "D" } });
    const DataModelElementIndexAccessor accessor (element, nullptr);

    struct Case
    {
        int index;
        double written;
        const char* text;
    };
    // An index below the list acts as 0 and one above it as 3, for writing and for both text
    // lookups: 7 writes 3.0 and reads "D".
    for (const auto& c : { Case { -1, 0.0, "A" }, Case { 7, 3.0, "D" }, Case { 2, 2.0, "C" }, Case { INT_MIN, 0.0, "A" } })
    {
        accessor.setIndex (c.index);
        EXPECT_EQ (element->getValue(), c.written) << c.index;
        EXPECT_EQ (accessor.getTextForIndex (c.index), c.text) << c.index;
        EXPECT_EQ (accessor.getTextAlternativesForIndex (c.index), juce::StringArray (c.text)) << c.index;
    }
}

TEST (IndexAccessor, DegenerateRangeMakesTheAlternativeAccessorInvalid)
{
    // With start equal to end, four positions cannot be spread. The element stays valid, but the
    // accessor reports invalid and gives no text, although the element itself would answer "0.50".
    auto element = makeFake ({ .range = { 0.5, 0.5 }, .value = 0.5 });
    const DataModelElementAlternativeIndexAccessor accessor (4, element, nullptr);
    EXPECT_FALSE (accessor.isValid());
    EXPECT_EQ (accessor.getIndex(), 0);
    EXPECT_EQ (accessor.getMaximumIndex(), 0);
    EXPECT_TRUE (accessor.getTextForIndex (1).isEmpty());
}

TEST (IndexAccessor, ForwardsNotificationsNamingTheElement)
{
    struct Case
    {
        const char* what;
        std::function<void (FakeElement&)> change;
        std::vector<std::string> stepForwarded;
        std::vector<std::string> alternativeForwarded;
    };
    // Each row makes one change and lists what either accessor forwards. A range change also
    // shifts the index and the texts by index, so it is followed by value and text. The accessor
    // by count forwards enablement when its own validity changes, so switching off only the
    // enabled flag gives nothing there.
    const Case cases[] = {
        { "value", [] (FakeElement& e) { e.setValue (0.8); }, { "value" }, { "value" } },
        { "range",
          [] (FakeElement& e) {
              e.changeRange ({ 0.0, 2.0 }, 0.5);
          },
          { "range", "value", "text" },
          { "range", "value", "text" } },
        { "degenerate range",
          [] (FakeElement& e) {
              // An empty range makes the accessor by count invalid, so it reports enablement in
              // place of the three range calls.
              e.changeRange ({ 0.0, 0.0 }, 0.5);
          },
          { "range", "value", "text" },
          { "enablement" } },
        { "enabled only", [] (FakeElement& e) { e.changeValidity (true, false); }, { "enablement" }, {} },
        { "invalid", [] (FakeElement& e) { e.changeValidity (false, false); }, { "enablement" }, { "enablement" } },
        { "name", [] (FakeElement& e) { e.setName ("Renamed"); }, { "name" }, { "name" } },
        { "element", [] (FakeElement& e) { e.announce (&ElementListener::elementChanged); }, { "element" }, { "element" } },
    };

    for (const auto& c : cases)
    {
        // A fresh element for each row, since a changed range or validity would carry over into
        // the next one.
        auto element = makeFake ({ .name = "Level", .value = 0.25 });
        RecordingListener stepTarget, alternativeTarget;
        const DataModelElementIndexAccessor step (element, &stepTarget);
        const DataModelElementAlternativeIndexAccessor alternative (3, element, &alternativeTarget);
        c.change (*element);
        EXPECT_EQ (stepTarget.log, c.stepForwarded) << c.what;
        EXPECT_EQ (alternativeTarget.log, c.alternativeForwarded) << c.what;
        // Without any call lastElement is still null, and the log check above has already reported
        // that.
        if (! stepTarget.log.empty())
        {
            EXPECT_EQ (stepTarget.lastElement, element.get()) << c.what;
        }
    }
}

TEST (IndexAccessor, ForwardTargetDestroyingTheAccessorStopsTheForwarding)
{
    auto element = makeFake ({});
    RecordingListener target;
    auto accessor = std::make_unique<DataModelElementIndexAccessor> (element, &target);
    // The first forwarded call destroys the accessor while "value" and "text" are still to come.
    // The accessor has to notice this and stop without touching its own members. target is
    // declared before accessor, so it outlives it on every path.
    target.onNotification = [&] (const std::string&) { accessor.reset(); };

    element->changeRange ({ 0.0, 2.0 }, 0.5);
    EXPECT_EQ (target.log, (std::vector<std::string> { "range" }));
    EXPECT_FALSE (element->hasListeners.get());
}

TEST (IndexAccessor, RegistrationEndsWithTheAccessor)
{
    auto element = makeFake ({});
    {
        // The accessor registers with the element even when it has no target to forward to.
        const DataModelElementIndexAccessor accessor (element, nullptr);
        EXPECT_TRUE (element->hasListeners.get());
    }
    EXPECT_FALSE (element->hasListeners.get());

    // Without an element the accessor reads as invalid at index 0, and a write is dropped.
    const DataModelElementIndexAccessor missing (nullptr, nullptr);
    EXPECT_FALSE (missing.isValid());
    EXPECT_EQ (missing.getIndex(), 0);
    missing.setIndex (3);
}
} // namespace
