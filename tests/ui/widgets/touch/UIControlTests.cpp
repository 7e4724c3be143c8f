/*
 * Checks how UIControl and RangedUIControl take in values: snapped to the interval, kept in range,
 * and announced as an edit or merely as a change. editValue stands for the user and fires
 * valueEdited, while value.set, setRange and applyExternalValue change the value without an edit.
 * CountingControl counts the callbacks to tell these paths apart.
 */
#include "ui/widgets/touch/UIControl.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
template <typename T>
struct CountingControl : RangedUIControl<T>
{
    CountingControl (T minimum, T maximum) : RangedUIControl<T> (minimum, maximum)
    {
        // The base class depends on T, so its members are found only through this.
        this->valueEdited.connect ([this] (const T&) { ++edits; }, this);
    }
    void valueChanged() override { ++changes; }
    void rangeChanged() override { ++rangeChanges; }
    int changes = 0;
    int edits = 0;
    int rangeChanges = 0;
};
} // namespace

TEST (RangedUIControl, ConstrainSnapsDownOntoTheGridFromTheMinimumThenClamps)
{
    struct Case
    {
        double minimum, maximum, interval, proposed, expected;
    };
    // Whole steps are counted from the minimum: 0.6 / 0.25 is 2.4, so two steps give 0.5. 1.3
    // snaps to 1.25 and is then clamped to 1.0. An interval of 0 turns snapping off. In doubles
    // 0.3 / 0.1 comes out just below 3, so plain rounding down would give 0.2.
    const Case cases[] {
        { 0.0, 1.0, 0.25, 0.6, 0.5 },  { 0.0, 1.0, 0.25, 0.99, 0.75 }, { 0.0, 1.0, 0.25, 1.3, 1.0 },
        { 0.0, 1.0, 0.25, -0.1, 0.0 }, { 1.0, 3.0, 0.5, 1.2, 1.0 },    { 0.0, 1.0, 0.0, 0.6, 0.6 },
        { 0.0, 1.0, 0.1, 0.3, 0.3 }, // on the grid despite the rounding of 0.3 / 0.1
    };

    for (const auto& c : cases)
    {
        CountingControl<double> control (c.minimum, c.maximum);
        control.interval = c.interval;
        EXPECT_DOUBLE_EQ (control.constrain (c.proposed), c.expected) << c.proposed << " step " << c.interval;
    }

    CountingControl<int> steps (0, 10);
    steps.interval = 3;
    EXPECT_EQ (steps.constrain (8), 6);
    EXPECT_EQ (steps.constrain (11), 9); // snapped first, then within the maximum
    EXPECT_EQ (steps.constrain (-4), 0);
}

TEST (RangedUIControl, NonFiniteProposalsKeepTheCurrentValue)
{
    CountingControl<double> control (0.0, 1.0);
    control.value.set (0.4);
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity() })
    {
        // Infinity isn't clamped to an end of the range but refused like NaN, so the held value
        // comes back.
        EXPECT_EQ (control.constrain (bad), 0.4);
        control.editValue (bad);
        EXPECT_EQ (control.value.get(), 0.4);
    }

    CountingControl<float> f (0.0f, 1.0f);
    f.value.set (0.25f);
    EXPECT_EQ (f.constrain (std::numeric_limits<float>::quiet_NaN()), 0.25f);
}

TEST (RangedUIControl, SetRangePullsTheValueInWithoutAnEdit)
{
    CountingControl<double> control (0.0, 1.0);
    control.value.set (0.9);
    // Setting 0.9 has already counted as a change, so the count starts again before the range
    // moves.
    control.changes = 0;

    control.setRange (0.2, 0.8);
    EXPECT_EQ (control.value.get(), 0.8);
    EXPECT_EQ (control.changes, 1);
    EXPECT_EQ (control.rangeChanges, 1);
    EXPECT_EQ (control.edits, 0);

    // The same from below: 0.8 lies under the new minimum and is raised to it.
    control.setRange (0.85, 0.95);
    EXPECT_EQ (control.value.get(), 0.85);
}

TEST (UIControl, ExternalValuesWaitForTheDragToEnd)
{
    CountingControl<double> control (0.0, 1.0);
    control.dragging.set (true);
    control.applyExternalValue (0.7);
    EXPECT_EQ (control.value.get(), 0.0);

    control.dragging.set (false);
    // The same value, sent again after the drag, is now taken and doesn't count as an edit.
    control.applyExternalValue (0.7);
    EXPECT_EQ (control.value.get(), 0.7);
    EXPECT_EQ (control.edits, 0);
}

TEST (UIControl, SameValueCallsNoValueChangedAndEditsAnnounceTheHeldValue)
{
    CountingControl<double> control (0.0, 1.0);
    control.value.set (0.5);
    const int before = control.changes;
    control.value.set (0.5);
    EXPECT_EQ (control.changes, before);

    // Outside the range, so a listener that is never called can't pass for one that announces a
    // valid value.
    double announced = -1.0;
    control.valueEdited.connect ([&] (const double& v) { announced = v; });
    // The listener hears the constrained 1.0, not the proposed 1.7, so it agrees with what the
    // control holds.
    control.editValue (1.7);
    EXPECT_EQ (announced, 1.0);
    EXPECT_EQ (control.value.get(), 1.0);
}
