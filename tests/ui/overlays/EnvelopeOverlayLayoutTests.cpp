/*
 * Checks the geometry that EnvelopeOverlayLayout computes for each envelope type in a content area
 * of 1280 x 690. compute yields the graph, the row and the field places; touchAreas then turns
 * those places into adjoining areas, leaving out fields that its predicate rejects. The expected
 * numbers are exact pixels, so rounding and the order of the fields matter as much as the places.
 */
#include "ui/overlays/EnvelopeOverlayLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using F = EnvelopeOverlayField;
using T = TouchEnvelopeType;

// The content area of the full-screen overlay: 1280 x 800 minus the 110-pixel title band.
constexpr int contentWidth = 1280;
constexpr int contentHeight = 690;

std::vector<int> xsOf (const EnvelopeOverlayLayout& l)
{
    std::vector<int> xs;
    for (const auto& f : l.fields)
        xs.push_back (f.x);
    return xs;
}

std::vector<F> fieldsOf (const EnvelopeOverlayLayout& l)
{
    std::vector<F> fs;
    for (const auto& f : l.fields)
        fs.push_back (f.field);
    return fs;
}

// Accepts each field, so touchAreas leaves none out.
auto allShown = [] (F) { return true; };

// (start, end) of each area, left to right.
std::vector<std::pair<int, int>> spansOf (const EnvelopeOverlayLayout::TouchAreas& areas)
{
    std::vector<std::pair<int, int>> spans;
    for (const auto& a : areas.fields)
        spans.emplace_back (a.bounds.getX(), a.bounds.getRight());
    return spans;
}
} // namespace

// The graph is centred, 128 + 1024 + 128 = 1280, and ends at 34 + 483 = 517. That is where the
// touch areas of some types begin, 19 pixels above the row.
TEST (EnvelopeOverlayLayout, TheGraphAndTheRowOfTheFullScreenOverlay)
{
    const auto l = EnvelopeOverlayLayout::compute (T::AD, contentWidth, contentHeight);
    EXPECT_EQ (l.envelope, juce::Rectangle<int> (128, 34, 1024, 483));
    EXPECT_EQ (l.rowY, 536);
    EXPECT_EQ (l.rowHeight, 79);
}

TEST (EnvelopeOverlayLayout, FieldPlacesPerType)
{
    struct Case
    {
        T type;
        int width;
        std::vector<F> fields;
        std::vector<int> xs;
    };
    // Fields are listed in layout order, and xs holds the left edge of each. AHDS starts at 220
    // and steps by 150, while AD steps by 172 or 171 because its places are rounded. ADSFR puts
    // decay and hold both at 407, so they rely on not being shown together.
    const std::vector<Case> cases {
        { T::AD, 110, { F::attack, F::attackShape, F::decay, F::decayShape }, { 235, 407, 578, 750 } },
        { T::AHDS,
          110,
          { F::attack, F::attackShape, F::hold, F::decay, F::decayShape, F::sustain },
          { 220, 370, 520, 670, 820, 970 } },
        { T::AHDSR,
          110,
          { F::attack, F::attackShape, F::hold, F::decay, F::decayShape, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950, 1100 } },
        { T::ADSR,
          110,
          { F::attack, F::attackShape, F::decay, F::decayShape, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950 } },
        { T::ADSFR, 110, { F::attack, F::decay, F::hold, F::sustain, F::fade, F::release }, { 235, 407, 407, 578, 750, 921 } },
        { T::Pitch,
          79,
          { F::pitchLevel1, F::pitchDelay, F::pitchLevel2, F::pitchAttack, F::pitchLevel3, F::pitchDecay,
            F::pitchSustain, F::pitchRelease, F::pitchLevel5 },
          { 119, 238, 357, 476, 595, 714, 833, 952, 1071 } },
        { T::DADDSR,
          70,
          { F::delay, F::attack, F::attackShape, F::decay1, F::decay1Shape, F::level1, F::decay, F::decayShape,
            F::sustain, F::release, F::releaseShape },
          { 30, 140, 250, 360, 470, 580, 690, 800, 910, 1020, 1130 } },
        // The delayed types place every field their stages show, evenly, inside the row.
        { T::DADSR,
          110,
          { F::delay, F::attack, F::attackShape, F::decay, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950 } },
        { T::DAHDSR,
          110,
          { F::delay, F::attack, F::attackShape, F::hold, F::decay, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950, 1100 } },
    };

    for (const auto& c : cases)
    {
        // Adds the type's number to a failure message, since the cases share the same checks.
        SCOPED_TRACE ((int) c.type);
        const auto l = EnvelopeOverlayLayout::compute (c.type, contentWidth, contentHeight);
        EXPECT_EQ (l.fieldWidth, c.width);
        EXPECT_EQ (fieldsOf (l), c.fields);
        EXPECT_EQ (xsOf (l), c.xs);
        for (const auto& f : l.fields)
            EXPECT_LE (l.fieldBounds (f.x).getRight(), contentWidth);
    }
}

TEST (EnvelopeOverlayLayout, ADTouchAreasReachFromTheGraphToTheBottomAndSplitTheSelector)
{
    const auto l = EnvelopeOverlayLayout::compute (T::AD, contentWidth, contentHeight);
    EXPECT_EQ (l.selector, juce::Rectangle<int> (921, 536, 220, 103));

    const auto areas = l.touchAreas (allShown, true);
    // Neighbours meet halfway across the gap between their fields: attack ends at 235 + 110 = 345
    // and the next starts at 407, so the border is (345 + 407) / 2 = 376. Halves are rounded down,
    // as in 547. The first area starts at the graph's left edge, 128.
    EXPECT_EQ (spansOf (areas),
               (std::vector<std::pair<int, int>> { { 128, 376 }, { 376, 547 }, { 547, 719 }, { 719, 890 } }));
    for (const auto& a : areas.fields)
    {
        EXPECT_EQ (a.bounds.getY(), 517);
        EXPECT_EQ (a.bounds.getHeight(), 173);
    }
    // The selector is split at its middle, 921 + 110 = 1031. The left part starts where the last
    // field's area ends, and the right part runs to the content edge at 1280.
    EXPECT_EQ (areas.decayFromStart, juce::Rectangle<int> (890, 517, 141, 173));
    EXPECT_EQ (areas.decayFromEnd, juce::Rectangle<int> (1031, 517, 249, 173));
}

TEST (EnvelopeOverlayLayout, RowTypesShareTheGraphWidthOnTheRow)
{
    const auto l = EnvelopeOverlayLayout::compute (T::AHDS, contentWidth, contentHeight);
    const auto areas = l.touchAreas (allShown, false);
    // The borders are again midpoints, such as (330 + 370) / 2 = 350, but the outer ends are those
    // of the graph, 128 and 128 + 1024 = 1152. The areas are only as high as the row.
    EXPECT_EQ (spansOf (areas),
               (std::vector<std::pair<int, int>> {
                   { 128, 350 }, { 350, 500 }, { 500, 650 }, { 650, 800 }, { 800, 950 }, { 950, 1152 } }));
    for (const auto& a : areas.fields)
    {
        EXPECT_EQ (a.bounds.getY(), 536);
        EXPECT_EQ (a.bounds.getHeight(), 79);
    }
    EXPECT_TRUE (areas.decayFromStart.isEmpty());
}

TEST (EnvelopeOverlayLayout, HiddenFieldsTakeNoAreaAndNarrowAreasStopAtZero)
{
    // ADSFR: the hold field shares the decay place but is not shown; the last area reaches the graph's end.
    const auto adsfr = EnvelopeOverlayLayout::compute (T::ADSFR, contentWidth, contentHeight);
    // Hiding hold leaves five of the six fields. Decay then has the place at 407 to itself and
    // becomes the second area.
    const auto areas = adsfr.touchAreas ([] (F f) { return f != F::hold; }, false);
    ASSERT_EQ (areas.fields.size(), 5u);
    EXPECT_EQ (areas.fields[1].field, F::decay);
    EXPECT_EQ (areas.fields.back().bounds.getRight(), 1152);
    EXPECT_EQ (areas.fields.back().bounds.getY(), 517);

    // DADDSR's first field lies left of the graph: its area has no width.
    const auto daddsr = EnvelopeOverlayLayout::compute (T::DADDSR, contentWidth, contentHeight);
    const auto rowAreas = daddsr.touchAreas (allShown, false);
    // The delay field spans 30 to 100 and the next starts at 140, so the border is 120. That lies
    // left of the graph's start at 128, and the width stops at 0 instead of becoming -8.
    EXPECT_EQ (rowAreas.fields.front().bounds.getWidth(), 0);
}

TEST (EnvelopeOverlayLayout, EveryTypePlacesEachFieldOnce)
{
    // Relies on the types being numbered 0 to 8; a type with a higher number needs a larger limit
    // here. insert reports false for a field already seen.
    for (int t = 0; t <= 8; ++t)
    {
        const auto l = EnvelopeOverlayLayout::compute ((T) t, contentWidth, contentHeight);
        std::set<F> seen;
        for (const auto& f : l.fields)
            EXPECT_TRUE (seen.insert (f.field).second) << "type " << t;
    }
}
