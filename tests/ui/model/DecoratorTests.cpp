/*
 * Checks decorators that wrap one or two elements and alter what is read from them, such as value,
 * range, text or validity. Most tests change a fake leaf and read the result through the
 * decorator, or write to the decorator and read the leaf. A RecordingListener logs the
 * notifications in order, and takeLog also empties the log, so each check covers only what
 * happened since the last one. The hold tests move time by hand: the clock is advanced first, then
 * timerStep lets the element react.
 */
#include "FakeElements.h"

#include "ui/model/AlternativeStringReplacingElement.h"
#include "ui/model/DecoratorElements.h"
#include "ui/model/ElementIndex.h"
#include "ui/model/FilterEmptyStringsElement.h"
#include "ui/model/HoldingElement.h"
#include "ui/model/MaxMinElement.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor::test;

namespace
{
// NaN compares false with every number, so a check for "below the start" or "above the end" does
// not catch it. The list elements are tested with it for that reason.
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST (AsDBElement, TextsFollowTheDecibelLaw)
{
    auto leaf = makeFake ({ .value = 0.25 });
    auto db = std::make_shared<AsDBElement> (leaf);
    struct Case
    {
        double value;
        const char* text;
    };
    // The text is 100 times the value, less 100: 0.25 gives -75.0 and 0.5 gives -50.0. A value of
    // 1.2 gives 20.0, so the text is not capped at 0 dB.
    for (const auto& c : { Case { 0.25, "-75.0dB" }, Case { 1.0, "0.0dB" }, Case { 0.5, "-50.0dB" },
                           Case { 1.2, "20.0dB" }, Case { 0.0, "-100.0dB" } })
        EXPECT_EQ (db->getTextForValue (c.value), c.text) << c.value;
    EXPECT_EQ (db->getValueText(), "-75.0dB");
    EXPECT_EQ (db->getValue(), 0.25);
}

TEST (AsDBElement, ValidOnlyOverLevelRanges)
{
    struct Case
    {
        ElementRange range;
        bool valid;
    };
    // The accepted ranges have their ends at -1, 0 or 1 and include zero. A range that goes up to
    // 2 or starts at 0.5 is refused.
    for (const auto& c : { Case { { 0.0, 1.0 }, true }, Case { { -1.0, 0.0 }, true }, Case { { -1.0, 1.0 }, true },
                           Case { { 0.0, 2.0 }, false }, Case { { 0.5, 1.0 }, false } })
        EXPECT_EQ (std::make_shared<AsDBElement> (makeFake ({ .range = c.range }))->isValid(), c.valid)
            << c.range.start << " " << c.range.end;

    EXPECT_FALSE (std::make_shared<AsDBElement> (makeFake ({ .valid = false }))->isValid());
    EXPECT_FALSE (std::make_shared<AsDBElement> (nullptr)->isValid());
}

TEST (AsDBElement, RangeChangeIntoALevelRangeTellsEnablementBeforeRange)
{
    auto leaf = makeFake ({ .range = { 0.0, 2.0 } });
    auto db = std::make_shared<AsDBElement> (leaf);
    RecordingListener listener;
    db->addListener (&listener);

    // Going from 0..2 to 0..1 makes the decorator valid. Enablement is told first, so a listener
    // that reacts to the range already knows that the element can be used.
    leaf->changeRange ({ 0.0, 1.0 }, 0.01);
    EXPECT_TRUE (db->isValid());
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement", "range" }));

    leaf->changeValidity (false, false);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "enablement" }));
    // The leaf repeats a notification with the same state, and the decorator passes it on only
    // when its own validity has changed.
    leaf->announce (&ElementListener::enablementChanged); // nothing changed
    EXPECT_TRUE (listener.log.empty());
}

TEST (AsDBElement, ElementChangedIsReemittedWithoutRecomputing)
{
    auto leaf = makeFake ({});
    auto db = std::make_shared<AsDBElement> (leaf);
    RecordingListener listener;
    db->addListener (&listener);
    leaf->changeRange ({ 0.0, 2.0 }, 0.01);
    // The range change has already made the decorator invalid; emptying the log leaves only what
    // elementChanged causes.
    listener.takeLog();
    EXPECT_FALSE (db->isValid());

    leaf->announce (&ElementListener::elementChanged);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_FALSE (db->isValid());
}

struct HoldFixture : ::testing::Test
{
    ManualNanosecondClock clock;
    std::shared_ptr<FakeElement> level = makeFake ({ .fine = 0.001 });
    // Members are initialised in the order of declaration, so the clock and the level must stay
    // above the hold that is built from them.
    std::shared_ptr<HoldingElement> hold = std::make_shared<HoldingElement> (level, clock.function());
    RecordingListener listener;

    void SetUp() override { hold->addListener (&listener); }

    // Steps the hold every 50 ms for `ms` milliseconds.
    void run (int ms)
    {
        // Each step moves the clock before it calls timerStep, so the hold sees the new time. A
        // length that is no multiple of 50 is rounded up: 120 makes three steps, or 150 ms.
        for (int t = 0; t < ms; t += 50)
        {
            clock.advanceMs (50);
            hold->timerStep();
        }
    }
};

TEST_F (HoldFixture, HoldsAPeakForThreeSecondsThenFallsToTheCurrentLevel)
{
    level->setValue (0.8);
    level->setValue (0.2);
    EXPECT_EQ (hold->getValue(), 0.8);

    // Exactly three seconds still counts as held; the fall starts after that.
    run (3000);
    EXPECT_EQ (hold->getValue(), 0.8);

    run (300); // 0.3 s past the hold: 0.1 of the range
    EXPECT_NEAR (hold->getValue(), 0.7, 1e-9);

    // The fall covers a third of the range per second, so the 0.5 left between 0.7 and 0.2 takes
    // 1.5 s. The rest of the time shows that it stops at the level and does not pass it.
    run (3000);
    EXPECT_EQ (hold->getValue(), 0.2);
    listener.takeLog();
    // With the level reached, further steps must not notify anybody.
    run (1000);
    EXPECT_TRUE (listener.log.empty());
}

TEST_F (HoldFixture, ANewPeakRestartsTheHoldAtOnce)
{
    level->setValue (0.5);
    level->setValue (0.1);
    // Half a second past the hold, the value is on its way down, at about 0.33.
    run (3500);
    EXPECT_LT (hold->getValue(), 0.5);

    // The higher level shows without a timer step and starts a new three seconds, even though a
    // fall was under way.
    level->setValue (0.9);
    EXPECT_EQ (hold->getValue(), 0.9);
    level->setValue (0.0);
    run (3000);
    EXPECT_EQ (hold->getValue(), 0.9);
}

TEST_F (HoldFixture, ReadOnlyAndTextsAreTheTargetsForTheHeldValue)
{
    level->setValue (0.75);
    level->setValue (0.5);
    // The target formats the held 0.75, not its own current 0.5.
    EXPECT_EQ (hold->getValueText(), "0.75");
    // Writes are dropped, so the hold reports itself as disabled while it remains valid.
    hold->setValue (0.1);
    EXPECT_EQ (level->getValue(), 0.5);
    EXPECT_FALSE (hold->isEnabled());
    EXPECT_TRUE (hold->isValid());
}

TEST (HoldingElement, BipolarPeakIsHeldAndRisesTowardsTheLevel)
{
    ManualNanosecondClock clock;
    auto level = makeFake ({ .range = { -1.0, 1.0 }, .fine = 0.001, .value = 0.0 });
    auto hold = std::make_shared<HoldingElement> (level, clock.function());
    RecordingListener listener;
    hold->addListener (&listener);

    // In a range around zero, the peak is the value farthest from zero, so -0.9 is held against
    // the later -0.2.
    level->setValue (-0.9);
    level->setValue (-0.2);
    // The clock and the hold advance in the loop header, which makes 60 steps of 50 ms.
    for (int t = 0; t < 3000; t += 50, clock.advanceMs (50), hold->timerStep())
    {
    }
    EXPECT_EQ (hold->getValue(), -0.9);
    clock.advanceMs (450);
    hold->timerStep(); // 0.45 s past the hold: 0.3 of the width 2
    EXPECT_NEAR (hold->getValue(), -0.6, 1e-9);
    // One long step is enough to cover far more than the remaining distance, so the value must be
    // stopped at the level of -0.2.
    clock.advanceMs (3000);
    hold->timerStep();
    EXPECT_EQ (hold->getValue(), -0.2);
}

TEST (HoldingElement, InvalidWhenTheRangeDoesNotHoldZero)
{
    // Zero lies outside 0.2..1.0, so there is no resting point to measure a peak from.
    EXPECT_FALSE (std::make_shared<HoldingElement> (makeFake ({ .range = { 0.2, 1.0 }, .value = 0.5 }))->isValid());
    EXPECT_FALSE (std::make_shared<HoldingElement> (nullptr)->isValid());
}

TEST (IndexedEnablingElement, ValidOnlyAtTheWantedPosition)
{
    auto selector = makeFake ({ .range = { 0.0, 3.0 }, .fine = 1.0, .value = 0.0 });
    // Four positions are spread over 0..3, so position 2 is wanted and is reached at the value
    // 2.0.
    auto element = std::make_shared<IndexedEnablingElement> (2, 4, selector);
    RecordingListener listener;
    element->addListener (&listener);
    EXPECT_FALSE (element->isValid());

    struct Step
    {
        double value;
        bool valid;
        std::vector<std::string> heard;
    };
    // Enablement is told only on entering or leaving the wanted position, and then before the
    // value. Moving from 0 to 1, or from 3 to 0, tells the value alone.
    const Step steps[] = {
        { 1.0, false, { "value" } },
        { 2.0, true, { "enablement", "value" } },
        { 3.0, false, { "enablement", "value" } },
        { 0.0, false, { "value" } },
    };
    for (const auto& step : steps)
    {
        selector->setValue (step.value);
        EXPECT_EQ (element->isValid(), step.valid) << step.value;
        EXPECT_EQ (listener.takeLog(), step.heard) << step.value;
    }
}

TEST (IndexedEnablingElement, FollowsItsTargetWhileUnwatched)
{
    auto selector = makeFake ({ .range = { 0.0, 3.0 }, .fine = 1.0, .value = 0.0 });
    auto element = std::make_shared<IndexedEnablingElement> (1, 4, selector);
    // The element listens to its selector from construction on, with no listener of its own, so
    // its validity is current whenever it is asked.
    EXPECT_TRUE (selector->hasListeners.get());
    selector->setValue (1.0);
    EXPECT_TRUE (element->isValid());

    // A range without width has nothing to divide by; its single value counts as position 0.
    auto flat = makeFake ({ .range = { 0.5, 0.5 }, .value = 0.5 });
    EXPECT_TRUE (std::make_shared<IndexedEnablingElement> (0, 2, flat)->isValid());
    // Destroying the element must also end its listening to the selector.
    element.reset();
    EXPECT_FALSE (selector->hasListeners.get());
}

TEST (InvertingElement, TurnsTheRangeUpsideDown)
{
    auto leaf = makeFake ({ .defaultValue = 0.0, .value = 0.3 });
    auto inverted = std::make_shared<InvertingElement> (leaf);
    // Values are mirrored within the range: 0.3 in 0..1 reads as 0.7, and the default moves from
    // one end to the other.
    EXPECT_DOUBLE_EQ (inverted->getValue(), 0.7);
    EXPECT_DOUBLE_EQ (inverted->getDefaultValue(), 1.0);
    inverted->setValue (0.9);
    EXPECT_DOUBLE_EQ (leaf->getValue(), 1.0 - 0.9);
    EXPECT_EQ (inverted->getValueText(), leaf->getValueText()); // texts are not inverted

    auto display = std::make_shared<InvertingElement> (makeFake ({ .range = { 10.0, 20.0 } }));
    // The display range keeps its direction, unlike the value.
    EXPECT_EQ (display->getDisplayRange(), (ElementRange { 10.0, 20.0 }));

    auto orphan = std::make_shared<InvertingElement> (nullptr);
    EXPECT_EQ (orphan->getValue(), 0.0);
}

TEST (FineAndNonZeroElements, ChangeTheirOneAspect)
{
    auto steps = makeFake ({ .range = { 0.0, 1.0 }, .fine = 1.0 / 95.0, .coarse = 0.25 });
    auto fine = std::make_shared<FineIncrementElement> (steps);
    // Both kinds of increment give the fine step, although the target has a coarse one of 0.25.
    EXPECT_EQ (fine->getIncrement (0), 1.0 / 95.0);
    EXPECT_EQ (fine->getIncrement (1), 1.0 / 95.0);

    auto leaf = makeFake ({ .range = { -1.0, 1.0 }, .fine = 0.0001, .value = 0.0001 });
    auto nonZero = std::make_shared<NonZeroElement> (leaf);
    // The value is reduced to 0 or 1: a single fine step away from zero already reads as 1.0, and
    // the range becomes 0..1 whatever the leaf's is.
    EXPECT_EQ (nonZero->getValue(), 1.0);
    EXPECT_EQ (nonZero->getValueRange(), (ElementRange { 0.0, 1.0 }));
    nonZero->setValue (0.0);
    EXPECT_EQ (leaf->getValue(), 0.0001);
    leaf->setValue (0.0);
    EXPECT_EQ (nonZero->getValue(), 0.0);
    EXPECT_FALSE (nonZero->isEnabled());

    RecordingListener listener;
    nonZero->addListener (&listener);
    // The leaf's range change is passed on as a range and then a value notification, though nobody
    // wrote a value.
    leaf->changeRange ({ 0.0, 1.0 }, 0.1);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "range", "value" }));
}

TEST (FilterEmptyStringsElement, PresentsOnlyTheTextedAlternatives)
{
    auto target = makeFake ({ .range = { 0.0, 4.0 }, .fine = 1.0, .value = 2.0, .texts = { "A", "", "B", "", "C" } });
    auto filter = std::make_shared<FilterEmptyStringsElement> (target);

    // The kept target indices are 0, 2 and 4, which become the list positions 0, 1 and 2. The
    // target's 2.0 therefore reads as 1.0.
    EXPECT_EQ (filter->getValueRange(), (ElementRange { 0.0, 2.0 }));
    EXPECT_EQ (filter->getIncrement (1), 1.0);
    EXPECT_EQ (filter->getValue(), 1.0);
    EXPECT_EQ (filter->getTextForValue (2.0), "C");
    target->setValue (1.0);
    EXPECT_EQ (filter->getValue(), 0.0);

    filter->setValue (2.0);
    EXPECT_EQ (target->getValue(), 4.0);
    // Values outside the list and NaN are ignored, not clamped: a clamped -1.0 would have moved
    // the target to 0.
    filter->setValue (3.0);
    filter->setValue (-1.0);
    filter->setValue (nan);
    EXPECT_EQ (target->getValue(), 4.0);
    // The target turns the text into its own value 2.0 first, and that index is then looked up
    // among the kept ones.
    EXPECT_EQ (filter->getValueForText ("2"), 1.0);
}

TEST (FilterEmptyStringsElement, TextsConvertThroughTheTargetsStepLaw)
{
    // A normalised target: the value 0.5 is target index 2, the second texted alternative.
    auto target = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25, .value = 0.75, .texts = { "A", "", "B", "", "C" } });
    auto filter = std::make_shared<FilterEmptyStringsElement> (target);
    EXPECT_EQ (filter->getValueForText ("0.5"), 1.0);
    EXPECT_EQ (filter->getValueForText ("1"), 2.0);
    // The target's 0.75 is index 3, which has no text. The filter shows the kept alternative
    // before it, index 2, at position 1.
    EXPECT_EQ (filter->getValue(), 1.0);
    // Position 2 stands for target index 4, and four steps of 0.25 give 1.0.
    filter->setValue (2.0);
    EXPECT_EQ (target->getValue(), 1.0);
}

TEST (FilterEmptyStringsElement, ListenersReadTheRebuiltList)
{
    auto target = makeFake ({ .range = { 0.0, 4.0 }, .fine = 1.0, .value = 2.0, .texts = { "A", "", "B", "", "C" } });
    auto filter = std::make_shared<FilterEmptyStringsElement> (target);
    RecordingListener listener;
    std::vector<std::uint64_t> seen;
    // The list is read from inside the notification, so it has to be rebuilt before any listener
    // is told.
    listener.onNotification = [&] (const std::string&) { seen = filter->getKeptIndices(); };
    filter->addListener (&listener);

    target->changeTexts ({ "A", "X", "B", "", "" });
    EXPECT_EQ (listener.log, (std::vector<std::string> { "text" }));
    EXPECT_EQ (seen, (std::vector<std::uint64_t> { 0, 1, 2 }));
}

TEST (FilterEmptyStringsElement, WithNoTextedAlternativeItAnswersZeroAndEmptyTexts)
{
    // The value and default are both 2.0, so the zeros expected below cannot have come from the
    // target.
    auto target = makeFake (
        { .range = { 0.0, 2.0 }, .fine = 1.0, .defaultValue = 2.0, .value = 2.0, .texts = { "", "", "" } });
    auto filter = std::make_shared<FilterEmptyStringsElement> (target);
    EXPECT_TRUE (filter->getKeptIndices().empty());
    EXPECT_EQ (filter->getValue(), 0.0);
    EXPECT_EQ (filter->getDefaultValue(), 0.0);
    EXPECT_EQ (filter->getValueForText ("1"), 0.0);
    EXPECT_TRUE (filter->getTextForValue (0.0).isEmpty());
    EXPECT_TRUE (filter->getTextAlternativesForValue (1.0).isEmpty());
    // Position 0 does not exist in an empty list, so this write must not reach the target.
    filter->setValue (0.0);
    EXPECT_EQ (target->getValue(), 2.0);
    EXPECT_EQ (filter->getValueRange(), target->getValueRange());
}

TEST (FilterEmptyStringsElement, AFinelySteppedTargetIsNotReadAsAList)
{
    auto target = makeFake ({ .range = { 0.0, 1.0 }, .fine = 1e-9, .value = 0.5 });
    auto filter = std::make_shared<FilterEmptyStringsElement> (target); // would ask a billion texts
    // The step count is too large to ask for each text, so the filter keeps nothing and answers as
    // it does for an empty list, with 0.0 in place of the target's 0.5.
    EXPECT_TRUE (filter->getKeptIndices().empty());
    EXPECT_EQ (filter->getValue(), 0.0);
}

TEST (MaxMinElement, ShowsTheLargerOrSmallerOfTwoMatchingElements)
{
    auto a = makeFake ({ .name = "A", .value = 0.2 });
    auto b = makeFake ({ .name = "B", .value = 0.7 });
    auto max = std::make_shared<MaxMinElement> (a, b, true);
    EXPECT_FALSE (max->isValid()); // nobody listens yet
    EXPECT_EQ (max->getValue(), 0.0);

    RecordingListener listener;
    // The first listener makes the element take up its two sources; only then does it become valid
    // and show a value. That is logged as value before enablement.
    max->addListener (&listener);
    EXPECT_TRUE (max->isValid());
    EXPECT_EQ (max->getValue(), 0.7);
    EXPECT_EQ (max->getName(), "B");
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value", "enablement" }));

    // With 0.9 against 0.7 the first source takes over, and the name and text change with it, not
    // only the number.
    a->setValue (0.9);
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "value" }));
    EXPECT_EQ (max->getName(), "A");
    EXPECT_EQ (max->getValueText(), "0.90");
    // The result is read-only, so the write reaches neither source.
    max->setValue (0.1);
    EXPECT_EQ (a->getValue(), 0.9);
    EXPECT_FALSE (max->isEnabled());
}

TEST (MaxMinElement, MinWithEqualValuesTakesTheFirst)
{
    auto a = makeFake ({ .name = "A", .value = 0.5 });
    auto b = makeFake ({ .name = "B", .value = 0.5 });
    auto min = std::make_shared<MaxMinElement> (a, b, false);
    RecordingListener listener;
    min->addListener (&listener);
    // On a tie the first argument supplies the name as well as the value.
    EXPECT_EQ (min->getName(), "A");
    b->setValue (0.1);
    EXPECT_EQ (min->getName(), "B");
    EXPECT_EQ (min->getValue(), 0.1);
}

TEST (MaxMinElement, ElementsThatDoNotMatchGiveAnInvalidElement)
{
    auto a = makeFake ({ .defaultValue = 0.0, .value = 0.2 });
    auto b = makeFake ({ .defaultValue = 0.5, .value = 0.7 });
    auto max = std::make_shared<MaxMinElement> (a, b, true);
    RecordingListener listener;
    max->addListener (&listener);
    // The defaults differ, 0.0 against 0.5, so the pair is refused even with a listener, and
    // neither source's value shows through.
    EXPECT_FALSE (max->isValid());
    EXPECT_EQ (max->getValue(), 0.0);
    EXPECT_TRUE (max->getValueText().isEmpty());
}

struct ReplacingFixture : ::testing::Test
{
    std::shared_ptr<FakeElement> target = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.01, .value = 0.0 });
    std::shared_ptr<AlternativeStringReplacingElement> element = std::make_shared<AlternativeStringReplacingElement> (
        target);

    // Three strings give the positions 0, 1 and 2, spread evenly over the target's 0..1, so each
    // position is worth 0.5 there.
    void SetUp() override { element->setReplacementStrings ({ "Off", "Slow", "Fast" }); }
};

TEST_F (ReplacingFixture, ReplacementsMakeAListOverTheTargetsRange)
{
    EXPECT_EQ (element->getValueRange(), (ElementRange { 0.0, 2.0 }));
    EXPECT_EQ (element->getIncrement (0), 1.0);
    EXPECT_TRUE (element->canGetTextForValue());

    element->setValue (1.0);
    EXPECT_EQ (target->getValue(), 0.5);
    EXPECT_EQ (element->getValue(), 1.0);
    EXPECT_EQ (element->getValueText(), "Slow");

    struct Case
    {
        double value;
        const char* text;
    };
    // Reading a text clamps to the list and drops the fraction: 7.0 takes the last entry, 1.9
    // takes entry 1, and NaN takes the first.
    for (const auto& c : { Case { 7.0, "Fast" }, Case { -3.0, "Off" }, Case { 1.9, "Slow" }, Case { nan, "Off" } })
        EXPECT_EQ (element->getTextForValue (c.value), c.text) << c.value;
}

TEST_F (ReplacingFixture, WritesOutsideTheListAreClampedBeforeTheyReachTheTarget)
{
    struct Case
    {
        double written, target;
    };
    // Writes follow the same rule as the texts. 1.7 becomes position 1 and so 0.5, where rounding
    // would have given 1.0. NaN writes the first position and is not ignored.
    for (const auto& c : { Case { 9.0, 1.0 }, Case { -4.0, 0.0 }, Case { nan, 0.0 }, Case { 1.7, 0.5 } })
    {
        element->setValue (c.written);
        EXPECT_EQ (target->getValue(), c.target) << c.written;
    }
}

TEST_F (ReplacingFixture, InstallingTheSameListTwiceTellsOnce)
{
    RecordingListener listener;
    element->addListener (&listener);
    // SetUp has already installed another list, so this is a real change; the repeat below is
    // equal and stays silent.
    element->setReplacementStrings ({ "A", "B" });
    element->setReplacementStrings ({ "A", "B" });
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    element->clearReplacementStrings();
    element->clearReplacementStrings();
    EXPECT_EQ (listener.takeLog(), (std::vector<std::string> { "element" }));
    // Without replacements the target's own text shows again.
    EXPECT_EQ (element->getValueText(), target->getValueText());
}

TEST_F (ReplacingFixture, IdentityDependsOnTheReplacements)
{
    auto same = std::make_shared<AlternativeStringReplacingElement> (target);
    // At level 1 the search stops at a decorator that has replacements and goes through one that
    // has none. At level 2 it goes through both and reaches the target.
    EXPECT_EQ (element->getInnermostElement (1), element.get());
    EXPECT_EQ (element->getInnermostElement (2), target.get());
    EXPECT_EQ (same->getInnermostElement (1), target.get());
    EXPECT_FALSE (isSameElement (element, same, 1));
    EXPECT_TRUE (isSameElement (element, same, 2));

    // Equal lists over the same target make two separate objects count as the same at level 1.
    // Level 0 still tells them apart.
    same->setReplacementStrings ({ "Off", "Slow", "Fast" });
    EXPECT_TRUE (isSameElement (element, same, 1));
    EXPECT_FALSE (isSameElement (element, same, 0));
}
} // namespace
