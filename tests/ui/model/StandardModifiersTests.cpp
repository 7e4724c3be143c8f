/*
 * Checks how a path such as "Invert/AsDB/Level" is resolved into a chain of elements. Each
 * modifier stage takes its prefix off the path and asks for the rest, until the remaining name
 * reaches the base model. Elements found this way are shared for as long as somebody holds them,
 * and they register with the level below only while listened to. A page passed to initialise
 * supplies the local store and the replacement texts, also to elements that already exist. The
 * fixture drives time by hand, so held values can be tested without waiting.
 */
#include "FakeElements.h"

#include "ui/model/ElementIndex.h"
#include "ui/model/StandardModifiersDataModel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vantor::test;

namespace
{
const juce::String fixedText = "displayRange 0 1 valueRange 0 1 fineIncrement 0.1 coarseIncrement 0.5 defaultValue 0 "
                               "displayString 'x y' name 'F' value 0.5";

juce::String repeated (const char* prefix, int times)
{
    return juce::String::repeatedString (prefix, times);
}

// A page with replacement texts and a local store of its own.
class FakePage : public StandardModifiersDataModelInitialisationInterface
{
public:
    // Handed out by pointer, so a test can edit the table between two calls of initialise and the
    // next call reads the new content.
    std::shared_ptr<std::map<juce::String, std::vector<juce::String>>> replacements =
        std::make_shared<std::map<juce::String, std::vector<juce::String>>>();
    std::shared_ptr<SimpleLocalStorage> store = std::make_shared<SimpleLocalStorage>();

    std::shared_ptr<const std::map<juce::String, std::vector<juce::String>>> getReplacementStrings() override
    {
        return replacements;
    }
    std::shared_ptr<LocalStorageInterface> getLocalStorage() override { return store; }
};

// The model is built from the address of base and a function of clock, so both are declared before
// it and are destroyed after it.
struct ModifiersFixture : ::testing::Test
{
    ManualNanosecondClock clock;
    FakeBaseModel base;
    StandardModifiersDataModel model { &base, clock.function() };
    FakePage page;
};

// With names false the path must give null, and the other fields are not looked at. A missing text
// means that the text is not checked.
struct PathCase
{
    juce::String path;
    bool names = true;
    double value = 0.0;
    bool valid = true;
    std::optional<juce::String> text = std::nullopt;
};

// Every modifier alone and nested, each bound to a listener the way a widget binds.
TEST_F (ModifiersFixture, PathsResolveToTheirValues)
{
    // Must come before the loop: without the page's store the Local paths would resolve but be
    // invalid.
    model.initialise (page);
    // Order shows in the texts. AsDB makes its text from the value below it, so 0.25 reads -75.0dB
    // and the inverted 0.75 reads -25.0dB. Invert changes the value but passes on the text from
    // below, so "Invert/AsDB/Level" has the value 0.75 with -75.0dB. Max and Min need exactly two
    // paths, parted by a comma and one space. In IndexedEnabling, "x2" counts as 2, but "2x" has
    // no digit at its end and counts as 0.
    const PathCase cases[] = {
        { "Level", true, 0.25, true, "0.25" },
        { "Invert/Level", true, 0.75, true, "0.25" },
        { "Invert/Invert/Level", true, 0.25 },
        { "Invert/Pan", true, 0.5 },
        { "AsDB/Level", true, 0.25, true, "-75.0dB" },
        { "AsDB/Invert/Level", true, 0.75, true, "-25.0dB" },
        { "Invert/AsDB/Level", true, 0.75, true, "-75.0dB" },
        { "AsDB/Wide", true, 1.5, false },
        { "Hold/Level", true, 0.25, true, "0.25" },
        { "Hold/Offset", true, 0.4, false },
        { "Hold/Invert/AsDB/Level", true, 0.75, true },
        { "NonZero/Level", true, 1.0 },
        { "NonZero/Invert/Wide", true, 1.0 },
        { "DisableCoarseIncrement/Level", true, 0.25 },
        { "FilterEmptyStrings/Sparse", true, 1.0, true, "B" },
        { "FilterEmptyStrings/Silent", true, 0.0, true, "" },
        { "IndexedEnabling/2/4/Mode", true, 2.0, true, "C" },
        { "IndexedEnabling/1/4/Mode", true, 2.0, false },
        { "IndexedEnabling/x2/4/Mode", true, 2.0, true },
        { "IndexedEnabling/2x/4/Mode", true, 2.0, false },
        { "IndexedEnabling/1/2/Invert/AsDB/Level", true, 0.75, true },
        { "Max[Level, Other]", true, 0.7, true, "0.70" },
        { "Min[Level, Other]", true, 0.25, true, "0.25" },
        { "Max[DisableCoarseIncrement/Level, Other]", true, 0.7, true },
        { "Max[Invert/Level, Other]", true, 0.0, false }, // the defaults differ
        { "Min[Level, Pan]", true, 0.0, false },
        { "Fixed/" + fixedText, true, 0.5, true, "x y" },
        { "Local/4/Volume", true, 0.0, true },
        { "Invert/Local/3/Voice", true, 2.0, true },
        { "Broken", true, 0.0, false },
        { "Invert/Broken", true, 1.0, false },
        { "Nothing", false },
        { "Invert/Nothing", false },
        { "Invert/", false },
        { "Hold/AsDB/Nothing", false },
        { "Max[Level, Nothing]", false },
        { "Fixed/displayRange 0 1", false },
        { "Max[Level,Other]", false },
        { "Max[Level, Other, Pan]", false },
        { "Max[Min[Level, Other], Pan]", false },
        { "IndexedEnabling/3/3/Level", false },
        { "IndexedEnabling/0/1/Level", false },
        { "IndexedEnabling/-1/3/Level", false },
        { "IndexedEnabling/1/3/", false },
        { "IndexedEnabling/99999999999999999999999/4/Mode", false },
        { "Local/0/Tab", false },
        { "Local/4/", false },
        { "Local/99999999999/Tab", false },
    };

    for (const auto& c : cases)
    {
        const auto element = model.getElement (c.path);
        // Asserted rather than expected, because the lines below use the pointer.
        ASSERT_EQ (element != nullptr, c.names) << c.path;
        if (element == nullptr)
            continue;

        RecordingListener widget;
        element->addListener (&widget);
        EXPECT_EQ (element->isValid(), c.valid) << c.path;
        // Inverting subtracts from the range limits, so the result may miss the decimal value by a
        // rounding error.
        EXPECT_NEAR (element->getValue(), c.value, 1e-12) << c.path;
        if (c.text.has_value())
        {
            EXPECT_EQ (element->getValueText(), *c.text) << c.path;
        }
    }
}

TEST_F (ModifiersFixture, PathsNoStageClaimsReachTheBaseUnchanged)
{
    for (const juce::String path :
         { "Max[Level,Other]", "IndexedEnabling/3/3/Level", "Local/0/Tab", "Min[Min[Level, Other], Pan]" })
    {
        // A stage that cannot read its arguments leaves the path alone, and the base is asked once
        // for the whole text, prefix included.
        EXPECT_EQ (model.getElement (path), nullptr);
        EXPECT_EQ (base.requests[path], 1) << path;
    }

    // Fixed differs: it claims its prefix whatever follows, so a bad description ends there and
    // the base never hears of it.
    EXPECT_EQ (model.getElement ("Fixed/garbage"), nullptr);
    EXPECT_EQ (base.requests.count ("Fixed/garbage"), 0u);
    EXPECT_EQ (base.requests.count ("garbage"), 0u);
}

TEST_F (ModifiersFixture, NestedPathsShareEveryLevelWhileHeld)
{
    // The chain is taken apart from the outside in. A text-replacing wrapper sits around each
    // level, so the order is wrapper, inverting element, wrapper, AsDB element, wrapper and
    // finally the base's own element.
    const auto outer = model.getElement ("Invert/AsDB/Level");
    const auto* wrapper = dynamic_cast<AlternativeStringReplacingElement*> (outer.get());
    ASSERT_NE (wrapper, nullptr);
    const auto* inverting = dynamic_cast<InvertingElement*> (wrapper->getTarget().get());
    ASSERT_NE (inverting, nullptr);
    const auto innerWrapper = inverting->getTarget();
    const auto* asDB = dynamic_cast<AsDBElement*> (
        innerWrapper.get() != nullptr ? dynamic_cast<FixedDelegatingElement*> (innerWrapper.get())->getTarget().get()
                                      : nullptr);
    ASSERT_NE (asDB, nullptr);
    const auto leafWrapper = asDB->getTarget();
    EXPECT_EQ (dynamic_cast<FixedDelegatingElement*> (leafWrapper.get())->getTarget(), base["Level"]);

    // The held outer element keeps the levels below it alive, so asking for any inner path finds
    // the existing object. The base is therefore asked for Level only once.
    EXPECT_EQ (model.getElement ("Invert/AsDB/Level"), outer);
    EXPECT_EQ (model.getElement ("AsDB/Level"), innerWrapper);
    EXPECT_EQ (model.getElement ("Level"), leafWrapper);
    EXPECT_EQ (base.requests["Level"], 1);
    EXPECT_TRUE (isSameElement (outer, model.getElement ("Level"), 2));
}

TEST_F (ModifiersFixture, TheChainConnectsBelowOnlyWhileListened)
{
    const auto element = model.getElement ("Invert/AsDB/Level");
    EXPECT_FALSE (base["Level"]->hasListeners.get());
    {
        RecordingListener widget;
        element->addListener (&widget);
        EXPECT_TRUE (base["Level"]->hasListeners.get());

        base["Level"]->setValue (0.4);
        // One change of the leaf must arrive as exactly one notification, however many layers
        // re-emit it on the way.
        EXPECT_EQ (widget.log, (std::vector<std::string> { "value" }));
        EXPECT_EQ (widget.lastElement, element.get());
        EXPECT_NEAR (element->getValue(), 0.6, 1e-12);

        // A write takes the same chain downwards: inverting turns 0.9 into 0.1, and AsDB changes
        // only the text.
        element->setValue (0.9);
        EXPECT_NEAR (base["Level"]->getValue(), 0.1, 1e-12);
    }
    EXPECT_FALSE (base["Level"]->hasListeners.get());
}

TEST_F (ModifiersFixture, WidgetsDyingDuringANotificationEndTheirRegistrations)
{
    const auto inverted = model.getElement ("Invert/Level");
    const auto decibels = model.getElement ("AsDB/Level");
    auto first = std::make_unique<RecordingListener>();
    auto second = std::make_unique<RecordingListener>();
    // Both listeners hang on different chains that meet at the same Level. Destroying the second
    // from within the first one's callback removes a registration while Level is still notifying,
    // and that round must finish without touching the dead listener.
    first->onNotification = [&] (const std::string&) { second.reset(); };
    inverted->addListener (first.get());
    decibels->addListener (second.get());

    base["Level"]->setValue (0.5);
    EXPECT_EQ (second, nullptr);
    base["Level"]->setValue (0.6);
    // The first listener heard both writes, so losing the second did not cost it its own
    // registration.
    EXPECT_EQ (first->log.size(), 2u);

    first.reset();
    EXPECT_FALSE (base["Level"]->hasListeners.get());
}

TEST_F (ModifiersFixture, NestingIsCappedAt32Modifiers)
{
    EXPECT_NE (model.getElement (repeated ("Invert/", 32) + "Level"), nullptr);
    // Counting includes the outermost modifier: 32 are accepted, 33 refused. The very long paths
    // must end in the same plain null, not in exhausted stack space.
    EXPECT_EQ (model.getElement (repeated ("Invert/", 33) + "Level"), nullptr);
    EXPECT_EQ (model.getElement (repeated ("Invert/", 100000) + "Level"), nullptr);
    EXPECT_EQ (model.getElement (repeated ("NonZero/", 100000)), nullptr);

    // Max counts as a modifier itself, so 31 inside it make 32 and pass, while 32 inside make 33.
    // An IndexedEnabling with both its numbers counts as one.
    EXPECT_NE (model.getElement ("Max[" + repeated ("AsDB/", 31) + "Level, Other]"), nullptr);
    EXPECT_EQ (model.getElement ("Max[" + repeated ("AsDB/", 32) + "Level, Other]"), nullptr);
    EXPECT_EQ (model.getElement (repeated ("IndexedEnabling/0/2/", 33) + "Level"), nullptr);

    // A deeper path is refused even while its inner part is alive.
    const auto held = model.getElement (repeated ("Invert/", 32) + "Level");
    // The held element already uses all 32 levels; finding it ready-made must not let one more
    // Invert be put on top.
    EXPECT_EQ (model.getElement ("Invert/" + repeated ("Invert/", 32) + "Level"), nullptr);
}

TEST_F (ModifiersFixture, HostileNumbersAndLongPathsAreRefused)
{
    // Far more digits than any integer type holds; the number has to be refused, not wrapped
    // around into a small index or count.
    const auto digits = repeated ("9", 200000);
    EXPECT_EQ (model.getElement ("IndexedEnabling/" + digits + "/4/Mode"), nullptr);
    EXPECT_EQ (model.getElement ("IndexedEnabling/1/" + digits + "/Mode"), nullptr);
    EXPECT_EQ (model.getElement ("Local/" + digits + "/Key"), nullptr);
    EXPECT_EQ (model.getElement ("Max[" + repeated ("a, ", 50000) + "]"), nullptr);

    // The number is read from the end of the text, with a minus sign directly before the digits
    // included. If the text does not end in a digit the result is 0, so "5x" and a lone "-" both
    // give 0.
    EXPECT_EQ (ModifierPaths::trailingInteger ("x5"), 5);
    EXPECT_EQ (ModifierPaths::trailingInteger ("5x"), 0);
    EXPECT_EQ (ModifierPaths::trailingInteger ("xyz-5"), -5);
    EXPECT_EQ (ModifierPaths::trailingInteger (juce::CharPointer_UTF8 ("\xc3\xa9"
                                                                       "-7")),
               -7);
    EXPECT_EQ (ModifierPaths::trailingInteger ("-"), 0);
    // The largest 64-bit value is still accepted. One more gives no result at all, which callers
    // can tell apart from the 0 of a text without a number.
    EXPECT_EQ (ModifierPaths::trailingInteger ("9223372036854775807"), INT64_MAX);
    EXPECT_EQ (ModifierPaths::trailingInteger ("9223372036854775808"), std::nullopt);
}

TEST_F (ModifiersFixture, HoldTimerRunsOnlyWhileAHeldValueIsShownAndHoldsThreeSeconds)
{
    auto& holding = model.getHoldingModel();
    const auto element = model.getElement ("Invert/Hold/Level");
    // Resolving the path is not enough to start the timer; a listener at the top has to pull up
    // the chain down to the Hold level first.
    EXPECT_FALSE (holding.isTimerRunning());

    auto widget = std::make_unique<RecordingListener>();
    element->addListener (widget.get());
    EXPECT_TRUE (holding.isTimerRunning());
    EXPECT_EQ (holding.getTimerInterval(), 50);

    // The peak of 0.8 comes first, so the drop to 0.2 is what the hold has to hide.
    base["Level"]->setValue (0.8);
    base["Level"]->setValue (0.2);
    // Moves the manual clock and calls the timer callback itself in steps of 50 ms, the interval
    // checked above, so three seconds pass at once.
    const auto tick = [&] (int ms)
    {
        for (int t = 0; t < ms; t += 50)
        {
            clock.advanceMs (50);
            holding.timerCallback();
        }
    };
    tick (3000);
    // Invert sits above Hold, so the expected values are one minus the held ones. After 3 seconds
    // the peak of 0.8 still stands, 600 ms later it has sunk to 0.6, and in the end it rests at
    // the real 0.2.
    EXPECT_NEAR (element->getValue(), 1.0 - 0.8, 1e-12);
    tick (600);
    EXPECT_NEAR (element->getValue(), 1.0 - 0.6, 1e-12);
    tick (3000);
    EXPECT_NEAR (element->getValue(), 1.0 - 0.2, 1e-12);

    widget.reset();
    EXPECT_FALSE (holding.isTimerRunning());
}

TEST_F (ModifiersFixture, LocalValuesLiveInThePageStoreUnderKeyAndCount)
{
    // The store key is the name, " - " and the count. Paths with the same name but another count
    // therefore do not share a value.
    page.store->setValue ("Volume - 4", 3);
    auto element = model.getElement ("Local/4/Volume");
    EXPECT_FALSE (element->isValid()); // no store before the page is set up
    RecordingListener widget;
    element->addListener (&widget);

    model.initialise (page);
    EXPECT_TRUE (element->isValid());
    EXPECT_EQ (element->getValue(), 3.0);
    // The value also jumps to the stored 3, but gaining the store is told as an enablement change
    // alone.
    EXPECT_EQ (widget.takeLog(), (std::vector<std::string> { "enablement" }));

    element->setValue (1.0);
    // Releasing the last owner destroys the element, and that writes the 1 back. The model must
    // not keep it alive, or the store would still hold 3.
    element.reset();
    EXPECT_EQ (page.store->getValue ("Volume - 4"), 1);
    EXPECT_FALSE (page.store->getValue ("Volume").has_value());

    const auto other = model.getElement ("Local/2/Volume");
    EXPECT_EQ (other->getValueRange(), (ElementRange { 0.0, 1.0 }));
    EXPECT_EQ (other->getValue(), 0.0);
}

TEST_F (ModifiersFixture, ReplacementTextsReachExactlyTheListedPath)
{
    // Both elements are fetched before the page is set up, to show that replacement texts also
    // reach elements already in use.
    auto level = model.getElement ("Level");
    auto inverted = model.getElement ("Invert/Level");
    RecordingListener widget, invertedWidget;
    level->addListener (&widget);
    inverted->addListener (&invertedWidget);

    (*page.replacements)["Level"] = { "Off", "Slow", "Fast" };
    model.initialise (page);
    EXPECT_EQ (widget.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_EQ (level->getValueText(), "Slow");
    // Three texts replace the range by 0 to 2, and Level stands on position 1. The inverting
    // element below the second path therefore gives 2 - 1 = 1.
    EXPECT_EQ (level->getValueRange(), (ElementRange { 0.0, 2.0 }));

    // The inverted path has no list of its own; it inverts the listed element below it.
    EXPECT_TRUE (dynamic_cast<AlternativeStringReplacingElement&> (*inverted).getReplacementStrings().empty());
    EXPECT_EQ (invertedWidget.takeLog(), (std::vector<std::string> { "element" }));
    EXPECT_EQ (inverted->getValue(), 1.0);

    model.initialise (page); // cleared, then set again
    // Clearing and setting are told separately, so listeners get two notifications even though the
    // list ends up the same.
    EXPECT_EQ (widget.takeLog(), (std::vector<std::string> { "element", "element" }));
    EXPECT_EQ (level->getValueText(), "Slow");

    page.replacements->clear();
    model.initialise (page);
    // With no entry for its path the live element loses its list and shows the number of the base
    // element again.
    EXPECT_EQ (level->getValueText(), "0.25");

    // The table keeps the earlier list for elements made afterwards.
    const std::weak_ptr<NumericDataModelElement> weakLevel (level);
    // The inverted chain also holds the Level element, so both pointers must go before it can
    // expire. Otherwise the next request would return the old object instead of making a new one.
    inverted.reset();
    level.reset();
    EXPECT_TRUE (weakLevel.expired());
    EXPECT_EQ (model.getElement ("Level")->getValueText(), "Slow");
}
} // namespace
