/*
 * Checks a touch-screen envelope editor and the path builder EnvelopeCurvePath: which handles each
 * type shows, where they sit, how values, drags and bound stage values move them, and what gets
 * painted. Fixture tests build an envelope with make(), change it through values, drags or touch
 * events, then read positions back or sample pixels from render(). The curve tests skip the widget
 * and inspect a juce::Path. The closing test folds layout and pixels of all nine types into
 * digests and compares them with recorded numbers.
 */
#include "EnvelopeTestSupport.h"

#include "ui/widgets/EnvelopeCurvePath.h"
#include "ui/widgets/TouchEnvelope.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <set>

using vantor::test::dragBy;
using Type = TouchEnvelope::Type;
using Style = TouchEnvelope::Style;

namespace
{
constexpr int W = 1000;
constexpr int H = 500;

// Holds one envelope at a time. Members are destroyed in reverse order, so the envelope goes
// before the timer scope and the timers it was built under.
class EnvelopeTest : public ::testing::Test
{
protected:
    // Each call replaces the envelope of the call before, so a reference returned earlier dangles
    // from then on.
    TouchEnvelope& make (Type type, Style style = Style::WithoutHeader)
    {
        envelope = std::make_unique<TouchEnvelope> (type, style, "AMP ENV", 0.0f, 20.0f);
        envelope->setBounds (0, 0, W, H);
        return *envelope;
    }

    // Calls the painting step directly instead of paintEntireComponent(), which is where JUCE goes
    // on to the child components, so the handles do not cover the curve in the sampled pixels.
    juce::Image render (TouchEnvelope& e)
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        e.paintBelowFocusRing (g);
        return image;
    }

    std::set<int> visibleHandles (TouchEnvelope& e)
    {
        std::set<int> shown;
        for (int i = 0; i < TouchEnvelope::handleCount; ++i)
            if (e.getHandleComponent (i)->isVisible())
                shown.insert (i);
        return shown;
    }

    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    std::unique_ptr<TouchEnvelope> envelope;
};

// The limits fit the default line colour (183, 28, 43) on the background (42, 42, 44). On an
// antialiased edge a pixel counts from about 77 % coverage: 42 + 0.77 x 141 = 150.6.
bool isLine (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 60;
}

int pathElements (const juce::Path& p)
{
    int n = 0;
    for (juce::Path::Iterator it (p); it.next();)
        ++n;
    return n;
}
} // namespace

// The hold row, 0b100000110, expects true for types 1, 2 and 8 and false for the other six. The
// masks rest on the enumerator values, so reordering the enum means rewriting them.
TEST (TouchEnvelopeStages, FollowTheTypeTable)
{
    namespace S = TouchEnvelopeStages;
    // One row per test; bit i set when type i has the stage.
    const std::pair<bool (*) (TouchEnvelopeType), int> rows[] = {
        { &S::hasDelay, 0b111000000 },      { &S::hasAttackAndDecay, 0b111011111 },
        { &S::hasHold, 0b100000110 },       { &S::hasDecay1, 0b001000000 },
        { &S::hasSustain, 0b111011110 },    { &S::hasFade, 0b000010000 },
        { &S::hasRelease, 0b111011100 },    { &S::hasDecayFromEnd, 0b000000001 },
        { &S::isPitch, 0b000100000 },       { &S::hasAttackShape, 0b111001111 },
        { &S::hasDecayShape, 0b001001111 }, { &S::hasReleaseShape, 0b111001100 },
    };
    for (size_t r = 0; r < std::size (rows); ++r)
        for (int t = 0; t <= 8; ++t)
            EXPECT_EQ (rows[r].first ((TouchEnvelopeType) t), ((rows[r].second >> t) & 1) != 0)
                << "row " << r << " type " << t;
}

TEST_F (EnvelopeTest, StartsWithTheHouseLookAndLabels)
{
    auto& e = make (Type::ADSR);
    EXPECT_EQ (e.backgroundColour, juce::Colour (42, 42, 44));
    EXPECT_EQ (e.scaleColour, juce::Colour (72, 72, 74));
    EXPECT_EQ (e.lineColour, juce::Colour (183, 28, 43));
    EXPECT_EQ (e.fillColour.getARGB(), 0u);
    EXPECT_EQ (e.highlightColour.getARGB(), 0u);
    EXPECT_EQ (e.lineWidth, 3);
    EXPECT_TRUE (e.decayFromEnd.get());
    EXPECT_TRUE (e.isOpaque());

    const char* labels[] = { "De", "A", "H", "D1", "D", "S", "F", "R", "", "S", "", "", "L", "D2", "A3", "DS", "R5" };
    EXPECT_EQ (e.delayHandle.getLabel(), labels[0]);
    // The labels are listed by handle index. Index 3 is missing here because the first decay
    // handle has two axes and sits at the front of xyHandles; the pitch handles follow it there at
    // 12 to 16, hence 11 + i below.
    constexpr int timeLabels[] = { 0, 1, 2, 4, 5, 6, 7 };
    for (size_t i = 0; i < e.timeHandles.size(); ++i)
        EXPECT_EQ (e.timeHandles[i]->getLabel(), labels[timeLabels[i]]);
    for (size_t i = 0; i < e.shapeHandles.size(); ++i)
        EXPECT_EQ (e.shapeHandles[i]->getLabel(), labels[8 + i]);
    for (size_t i = 0; i < e.xyHandles.size(); ++i)
        EXPECT_EQ (e.xyHandles[i]->getLabel(), labels[i == 0 ? 3 : 11 + i]);

    // With two decay stages the later one is labelled D2 to set it apart from D1. This make() also
    // ends the life of e.
    EXPECT_EQ (make (Type::DADDSR).decayHandle.getLabel(), "D2");
}

TEST_F (EnvelopeTest, ShowsTheHandlesOfItsType)
{
    // Indices 0 to 7 are the stage handles, 8 to 11 the shape handles and 12 to 16 the pitch
    // handles. DADDSR shows no shape handle although the stage table above gives type 6 attack,
    // decay and release shapes, so visibility is not a plain copy of that table.
    const std::pair<Type, std::set<int>> cases[] = {
        { Type::AD, { 1, 4, 8, 10 } },
        { Type::AHDS, { 1, 2, 4, 5, 8, 10 } },
        { Type::AHDSR, { 1, 2, 4, 5, 7, 8, 10, 11 } },
        { Type::ADSR, { 1, 4, 5, 7, 8, 10, 11 } },
        { Type::ADSFR, { 1, 4, 5, 6, 7 } },
        { Type::Pitch, { 12, 13, 14, 15, 16 } },
        { Type::DADDSR, { 0, 1, 3, 4, 5, 7 } },
        { Type::DADSR, { 0, 1, 4, 5, 7, 8, 11 } },
        { Type::DAHDSR, { 0, 1, 2, 4, 5, 7, 8, 11 } },
    };
    for (const auto& [type, shown] : cases)
        EXPECT_EQ (visibleHandles (make (type)), shown) << (int) type;
}

TEST_F (EnvelopeTest, SizesItsHandlesFromItsOwnSize)
{
    auto& e = make (Type::DADDSR);
    // 0.132 of the width by 0.162 of the height.
    const juce::Rectangle<int> wide (0, 0, 132, 81);
    for (auto* h : { &e.delayHandle, &e.attackHandle, &e.holdHandle, &e.decayHandle, &e.releaseHandle })
        EXPECT_EQ (h->getLocalBounds(), wide);
    // Sustain and fade travel vertically, so their sides are swapped.
    EXPECT_EQ (e.sustainHandle.getLocalBounds(), juce::Rectangle<int> (0, 0, 81, 132));
    EXPECT_EQ (e.fadeHandle.getLocalBounds(), juce::Rectangle<int> (0, 0, 81, 132));
    for (auto* shape : e.shapeHandles)
        EXPECT_EQ (shape->getLocalBounds(), wide);
    for (auto* xy : e.xyHandles)
    {
        // A two-axis handle is a square of the longer side, 132, while its picture keeps the
        // shorter one, 81.
        EXPECT_EQ (xy->getLocalBounds(), juce::Rectangle<int> (0, 0, 132, 132));
        EXPECT_EQ (xy->image.getImageComponent().fixedSize, 81.0f);
        EXPECT_EQ (xy->image.getHighlightComponent().fixedSize, 81.0f);
        EXPECT_EQ (xy->image.getBounds(), xy->getLocalBounds());
    }

    // Set sizes win; a zero size changes nothing.
    e.handleWidth = 40;
    e.handleHeight = 30;
    e.resized();
    EXPECT_EQ (e.attackHandle.getLocalBounds(), juce::Rectangle<int> (0, 0, 40, 30));
    e.setSize (0, 300);
    EXPECT_EQ (e.attackHandle.getLocalBounds(), juce::Rectangle<int> (0, 0, 40, 30));
}

TEST_F (EnvelopeTest, TheDecayOfAnADEnvelopeRunsFromTheEnd)
{
    auto& e = make (Type::AD);
    // aw = (132 + 1000) / 2 = 566; the decay area starts at W - aw whatever the attack does.
    EXPECT_EQ (e.decayHandle.getValueArea(), juce::Rectangle<int> (434, 394, 566, 81));
    // The untouched decay rests at the right end of its area, 434 + 566 - 132 = 868, and has 566 -
    // 132 = 434 pixels of travel.
    EXPECT_EQ (e.decayHandle.getX(), 434 + 566 - 132);
    e.attackHandle.value.set (0.5f);
    EXPECT_EQ (e.decayHandle.getValueArea().getX(), 434);
    EXPECT_EQ (e.decayHandle.getX(), 434 + 566 - 132);

    e.setDecayFromEnd (false);
    // Measured from the attack, the area starts at the attack handle and the same value rests at
    // the left end, so the direction flips along with the origin.
    EXPECT_EQ (e.decayHandle.getValueArea().getX(), e.attackHandle.getX());
    EXPECT_EQ (e.decayHandle.getX(), e.attackHandle.getX());
}

TEST_F (EnvelopeTest, DraggingTheAttackCarriesTheLaterStagesAlong)
{
    auto& e = make (Type::ADSR);
    e.decayHandle.value.set (0.3f);
    e.sustainHandle.value.set (0.6f);
    e.releaseHandle.value.set (0.4f);
    const auto before = std::array { e.decayHandle.getX(), e.sustainHandle.getX(), e.releaseHandle.getX() };

    dragBy (e.attackHandle, 50, 0);

    EXPECT_EQ (e.attackHandle.getX(), 50);
    EXPECT_EQ (e.decayHandle.getX(), before[0] + 50);
    EXPECT_EQ (e.sustainHandle.getX(), before[1] + 50);
    EXPECT_EQ (e.releaseHandle.getX(), before[2] + 50);
    // Exact comparison shows that the handles were shifted without their values being re-read: one
    // worked back from a whole-pixel position could differ slightly from 0.3.
    EXPECT_EQ (e.decayHandle.value.get(), 0.3f);
    EXPECT_EQ (e.sustainHandle.value.get(), 0.6f);
    EXPECT_EQ (e.releaseHandle.value.get(), 0.4f);
}

TEST_F (EnvelopeTest, TheFadeHandleCentresOnTheSustainLevel)
{
    auto& e = make (Type::ADSFR);
    // A fade value of 0.5 stands for the mapper's centre, which follows the sustain value. Moving
    // the sustain therefore moves this handle without a new fade value being set.
    e.fadeHandle.value.set (0.5f);
    for (const float s : { 0.3f, 0.9f })
    {
        e.sustainHandle.value.set (s);
        EXPECT_EQ (e.fadeMapper.centre.get(), s);
        const auto& area = e.fadeHandle.getValueArea();
        const auto travel = area.getHeight() - e.fadeHandle.getHeight();
        // Up means a smaller y, so the position is counted from the bottom of the area; ceil takes
        // a part pixel of travel to the next whole pixel up.
        EXPECT_EQ (e.fadeHandle.getY(), area.getBottom() - e.fadeHandle.getHeight() - (int) std::ceil (travel * s));
    }
}

TEST_F (EnvelopeTest, TouchesAndDragsOfAHandleAreAnnounced)
{
    auto& e = make (Type::ADSR);
    int touches = 0;
    std::vector<bool> dragging;
    e.handleTouched[TouchEnvelope::sustainIndex].connect ([&touches] { ++touches; });
    e.handleDragging[TouchEnvelope::sustainIndex].connect ([&dragging] (const bool& d) { dragging.push_back (d); });

    dragBy (e.sustainHandle, 0, -40);
    // Press, move and release count as one touch and one pair of drag states, true at the start
    // and false at the end.
    EXPECT_EQ (touches, 1);
    EXPECT_EQ (dragging, (std::vector<bool> { true, false }));
}

TEST_F (EnvelopeTest, StageValuesAndHandlesFollowEachOther)
{
    auto& e = make (Type::DADDSR);
    EnvelopeStageValues values;
    values.attack.set (0.25f);
    values.decay1.set (0.3f);
    values.level1.set (0.6f);
    e.bindStageValues (values);

    // Both coordinates of a two-axis handle come from the block, and the block keeps them.
    EXPECT_EQ (e.attackHandle.value.get(), 0.25f);
    // Writing the handle's point back after just one coordinate had arrived would put the handle's
    // old level into the block; the checks on decay1 and level1 rule that out.
    EXPECT_EQ (e.decay1Handle.value.get(), juce::Point<float> (0.3f, 0.6f));
    EXPECT_EQ (values.decay1.get(), 0.3f);
    EXPECT_EQ (values.level1.get(), 0.6f);

    values.attack.set (0.5f);
    EXPECT_EQ (e.attackHandle.value.get(), 0.5f);
    // A block value above the range is limited on its way to the handle: 7 arrives as 1.
    values.attack.set (7.0f);
    EXPECT_EQ (e.attackHandle.value.get(), 1.0f);

    // A thousand pixels is more than the handle can travel in this editor, so it stops at its left
    // end and writes 0 to the block.
    dragBy (e.attackHandle, -1000, 0);
    EXPECT_EQ (values.attack.get(), 0.0f);

    // While a finger holds a one-axis handle the block cannot move it; a two-axis handle follows.
    dragBy (e.attackHandle, 10, 0, false);
    // The false above leaves the finger down. The value is read after the move, since those 10
    // pixels have already changed it.
    const auto held = e.attackHandle.value.get();
    values.attack.set (0.9f);
    EXPECT_EQ (e.attackHandle.value.get(), held);

    dragBy (e.decay1Handle, 10, 0, false);
    values.level1.set (0.2f);
    EXPECT_EQ (e.decay1Handle.value.get().y, 0.2f);
}

TEST_F (EnvelopeTest, PaintsTheCurveTheScaleAndNoFillByDefault)
{
    auto& e = make (Type::AHDS);
    e.sustainHandle.value.set (0.5f);
    const auto image = render (e);

    // The last stage of AHDS is a flat line at the sustain level out to the right end.
    const auto x = W - 100;
    // The curve runs through the handles' centres, so the flat part lies half a handle height
    // below the sustain handle's top.
    const auto yEnd = (int) (e.sustainHandle.getY() + e.sustainHandle.getHeight() * 0.5f);
    int thickness = 0;
    for (int y = 0; y < H; ++y)
        thickness += isLine (image.getPixelAt (x, y)) ? 1 : 0;
    EXPECT_GE (thickness, e.lineWidth - 1);
    EXPECT_LE (thickness, e.lineWidth + 1);
    EXPECT_TRUE (isLine (image.getPixelAt (x, yEnd)));

    // Nothing under the curve but the background.
    EXPECT_EQ (image.getPixelAt (x, yEnd + 30), e.backgroundColour);

    // Ticks: 3 % in from each side, W / 100 long, on the first scale row.
    const auto top = e.sustainHandle.getHeight() / 2;
    // The left tick covers x 30 to 40, so 35 lies on it and 45 past it, and W - 35 mirrors the
    // first point. The row is half of the sustain handle's 132 pixels, y = 66.
    EXPECT_EQ (image.getPixelAt (35, top), e.scaleColour);
    EXPECT_EQ (image.getPixelAt (W - 35, top), e.scaleColour);
    EXPECT_EQ (image.getPixelAt (45, top), e.backgroundColour);

    e.lineWidth = 7;
    const auto thick = render (e);
    thickness = 0;
    for (int y = 0; y < H; ++y)
        thickness += isLine (thick.getPixelAt (x, y)) ? 1 : 0;
    EXPECT_GE (thickness, 6);
    EXPECT_LE (thickness, 8);
}

TEST_F (EnvelopeTest, FillsAndHighlightsTheTouchedStage)
{
    auto& e = make (Type::AHDS);
    e.attackHandle.value.set (0.5f);
    e.holdHandle.value.set (0.5f);
    e.sustainHandle.value.set (0.5f);
    e.fillColour = juce::Colours::blue;
    e.highlightColour = juce::Colours::green;

    // This is 500 - 66 - 5 = 429, low enough to lie under the curve at each sampled x and still
    // inside the filled region.
    const auto yLow = H - e.sustainHandle.getHeight() / 2 - 5;
    // Both handles are equally wide, so the attack's centre plus half the distance between their
    // left edges is the middle between the two centres.
    const auto holdMiddle = (int) (e.attackHandle.getX() + e.attackHandle.getWidth() * 0.5f
                                   + (e.holdHandle.getX() - e.attackHandle.getX()) / 2);
    const auto late = W - 100;

    auto image = render (e);
    EXPECT_EQ (image.getPixelAt (late, yLow), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (holdMiddle, yLow), juce::Colours::blue);

    // Touching the hold handle lights the strip between the attack and hold handles only.
    e.holdHandle.getGesturesProcessor().handlePress (TouchEvent::at (e.holdHandle, { 5, 5 }));
    image = render (e);
    EXPECT_EQ (image.getPixelAt (holdMiddle, yLow), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (late, yLow), juce::Colours::blue);
    // Under the attack stage, left of the attack handle's centre.
    EXPECT_EQ (image.getPixelAt (e.attackHandle.getWidth() / 2 + 10, yLow), juce::Colours::blue);
    // Released while the handle still exists, because the next make() destroys this envelope.
    e.holdHandle.getGesturesProcessor().handleRelease (TouchEvent::at (e.holdHandle, { 5, 5 }));

    // A DADSR envelope never highlights.
    auto& d = make (Type::DADSR);
    d.fillColour = juce::Colours::blue;
    d.highlightColour = juce::Colours::green;
    d.attackHandle.getGesturesProcessor().handlePress (TouchEvent::at (d.attackHandle, { 5, 5 }));
    image = render (d);
    // The grid samples 143 x 72 points, so a lit area more than 7 pixels wide and high cannot slip
    // through. ASSERT stops at the first green point instead of reporting each one.
    for (int x = 0; x < W; x += 7)
        for (int y = 0; y < H; y += 7)
            ASSERT_NE (image.getPixelAt (x, y), juce::Colours::green) << x << ", " << y;
}

TEST_F (EnvelopeTest, TheHeaderStyleShowsTheName)
{
    const auto textPixels = [this] (TouchEnvelope& e)
    {
        const auto image = render (e);
        int n = 0;
        // The name's band: 9 % to 14 % of the height, from 3 % in.
        for (int y = H * 9 / 100; y < H * 14 / 100; ++y)
            for (int x = 30; x < 300; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // All three channels must pass 120, which leaves out the background at 42, the
                // ticks at 72 and the red line with its green of 28.
                n += c.getRed() > 120 && c.getGreen() > 120 && c.getBlue() > 120 ? 1 : 0;
            }
        return n;
    };

    EXPECT_GT (textPixels (make (Type::ADSR, Style::WithHeader)), 50);
    EXPECT_EQ (textPixels (make (Type::ADSR, Style::WithoutHeader)), 0);
}

TEST (EnvelopeCurvePath, SegmentsHaveTheirShapes)
{
    juce::Path p;
    EnvelopeCurvePath c (p, 1000.0f);
    c.start (0.0f, 100.0f);
    c.quadratic (100.0f, 0.0f, 0.5f);
    // Shape 0.5 is a straight line: its middle lies on the diagonal.
    EXPECT_NEAR (p.getPointAlongPath (p.getLength() * 0.5f).x, 50.0f, 0.5f);
    EXPECT_NEAR (p.getPointAlongPath (p.getLength() * 0.5f).y, 50.0f, 0.5f);

    // A power segment of shape 0 is straight, a larger shape rises earlier.
    juce::Path straight;
    EnvelopeCurvePath s (straight, 1000.0f);
    s.start (0.0f, 100.0f);
    s.power (100.0f, 0.0f, 0.0f);
    EXPECT_NEAR (straight.getBounds().getWidth(), 100.0f, 0.01f);
    for (juce::Path::Iterator it (straight); it.next();)
        EXPECT_NEAR (it.y1, 100.0f - it.x1, 1.0f);

    // With shape 1 the curve has risen nine tenths of the way a fifth of the way along.
    juce::Path early;
    EnvelopeCurvePath e (early, 1000.0f);
    e.start (0.0f, 100.0f);
    e.power (100.0f, 0.0f, 1.0f);
    // Without a vertex at x = 20 the check in the loop would be skipped and the test would pass on
    // nothing; this flag prevents that.
    bool found = false;
    for (juce::Path::Iterator it (early); it.next();)
        if (it.x1 == 20.0f)
        {
            found = true;
            // A y of 8 is a rise of 92 out of 100, where a straight segment would still be at 80.
            EXPECT_EQ (it.y1, 8.0f);
        }
    EXPECT_TRUE (found);

    // Going left draws only the final line.
    juce::Path back;
    EnvelopeCurvePath b (back, 1000.0f);
    b.start (50.0f, 0.0f);
    b.power (10.0f, 40.0f, 0.3f);
    // The start point and one line: there are no pixel steps to take from 50 up to 10.
    EXPECT_EQ (pathElements (back), 2);
}

TEST (EnvelopeCurvePath, HugeAndBrokenPointsStayBounded)
{
    juce::Path p;
    EnvelopeCurvePath c (p, 200.0f);
    c.start (0.0f, 0.0f);
    // Unlimited steps of one pixel towards 1.0e12 would not end: past 2^24 = 16777216, adding 1 to
    // a float no longer changes it.
    c.power (1.0e12f, 100.0f, 0.5f);
    // At most one line per pixel of the width limit, then the end point.
    EXPECT_LE (pathElements (p), 1 + 200 + 1);

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    juce::Path q;
    EnvelopeCurvePath d (q, 200.0f);
    d.start (0.0f, 0.0f);
    d.power (inf, 10.0f, 0.5f);
    d.quadratic (10.0f, nan, 0.5f);
    d.line (nan, 1.0f);
    d.power (20.0f, 10.0f, nan);
    // Four calls, each with an infinite or NaN argument, leave the start point and a single
    // further element. An infinity that reached the path would show as an infinite width.
    EXPECT_EQ (pathElements (q), 2);
    EXPECT_TRUE (std::isfinite (q.getBounds().getWidth()));
}

TEST_F (EnvelopeTest, EveryTypeDrawsACurveAcrossTheEditor)
{
    for (int t = 0; t <= 8; ++t)
    {
        auto& e = make ((Type) t);
        for (auto* h : e.timeHandles)
            h->value.set (0.5f);
        for (auto* h : e.xyHandles)
            h->value.set ({ 0.5f, 0.5f });
        const auto image = render (e);

        // The curve reaches from the left quarter well into the right half of the editor.
        int leftmost = W;
        // Starting from W and 0, an image without a line pixel fails both checks: 1000 is not
        // below 250, nor 0 above 550.
        int rightmost = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (isLine (image.getPixelAt (x, y)))
                {
                    leftmost = std::min (leftmost, x);
                    rightmost = std::max (rightmost, x);
                    break;
                }
        EXPECT_LT (leftmost, W / 4) << t;
        EXPECT_GT (rightmost, W * 55 / 100) << t;
    }
}

namespace
{
// FNV-1a over 32-bit words.
struct Digest
{
    std::uint64_t value = 1469598103934665603ull;
    // The multiplication after each XOR makes the result depend on the order of the words as well
    // as on their values. The start value and multiplier are part of each recorded digest, so
    // changing either one invalidates the table.
    void add (std::uint32_t word)
    {
        value ^= word;
        value *= 1099511628211ull;
    }
    void add (juce::Rectangle<int> r)
    {
        for (const int v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
            add ((std::uint32_t) v);
    }
    void add (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                add (pixels.getPixelColour (x, y).getARGB());
    }
};

// Every handle's value and value area set for values of one pattern, then its bounds and visibility.
void setValues (TouchEnvelope& e, float first, float step, bool decayFromEnd)
{
    float v = first;
    // Hands out the current value, then steps it within 0.05 to 0.95. From 0.2 by 0.07 the first
    // eleven values run up to 0.9 and the rest stay at 0.95; from 0.85 by -0.05 they fall to 0.05
    // and stay there.
    const auto next = [&v, step]
    {
        const auto value = v;
        v = std::clamp (v + step, 0.05f, 0.95f);
        return value;
    };
    for (auto* h : e.timeHandles)
        h->value.set (next());
    for (auto* h : e.shapeHandles)
        h->value.set (next());
    // Braces evaluate from left to right, so x gets the earlier value. In a call with parentheses
    // the order would be open and the digests could depend on the compiler.
    for (auto* h : e.xyHandles)
        h->value.set ({ next(), next() });
    e.setDecayFromEnd (decayFromEnd);
}

// Hidden handles are included, so a change in their placement shows up too.
void addGeometry (TouchEnvelope& e, Digest& d)
{
    for (auto* h : e.timeHandles)
        d.add (h->getValueArea());
    for (auto* h : e.shapeHandles)
        d.add (h->getValueArea());
    for (auto* h : e.xyHandles)
        d.add (h->getValueArea());
    for (int i = 0; i < TouchEnvelope::handleCount; ++i)
    {
        d.add (e.getHandleComponent (i)->getBounds());
        d.add (e.getHandleComponent (i)->isVisible() ? 1u : 0u);
    }
}

// Listed by handle index, which fixes the order of the drawings in the digest. The array has
// handleCount entries, so one left out here would be a null pointer at the end, and the caller
// dereferences each of them.
std::array<Property<bool, LockingPolicies::UIThreadOnly>*, TouchEnvelope::handleCount> touchFlags (TouchEnvelope& e)
{
    return { &e.delayHandle.touched,
             &e.attackHandle.touched,
             &e.holdHandle.touched,
             &e.decay1Handle.touched,
             &e.decayHandle.touched,
             &e.sustainHandle.touched,
             &e.fadeHandle.touched,
             &e.releaseHandle.touched,
             &e.attackShapeHandle.touched,
             &e.decay1ShapeHandle.touched,
             &e.decayShapeHandle.touched,
             &e.releaseShapeHandle.touched,
             &e.pitchLevel1Handle.touched,
             &e.pitchDelayLevel2Handle.touched,
             &e.pitchAttackLevel3Handle.touched,
             &e.pitchDecaySustainHandle.touched,
             &e.pitchReleaseLevel5Handle.touched };
}
} // namespace

// The handles' layout and the drawing of every type, pinned by digest: handle areas and bounds after value
// changes and resizes, and the pixels with the default look, with a fill and with each handle touched in
// turn. Reorganising the layout or painting code must leave them as they are; a change meant to alter
// the look re-records the row.
TEST_F (EnvelopeTest, EveryTypeKeepsItsLayoutAndDrawing)
{
    struct Row
    {
        Type type;
        std::uint64_t layout;
        std::uint64_t drawing;
    };
    const Row rows[] = {
        { (Type) 0, 0x951cf8eb1300884dull, 0x9fe3990616dae653ull },
        { (Type) 1, 0x3bb3fb1f5121126dull, 0xbe30a4e3caa45547ull },
        { (Type) 2, 0x12da02122b4d3107ull, 0x053bc47ee9bf025full },
        { (Type) 3, 0x68d730779eb39489ull, 0xf68ee0411f2b66f5ull },
        { (Type) 4, 0x02293ebf4760f8deull, 0x596567bdb428dd30ull },
        { (Type) 5, 0x92434abc6922c5baull, 0x560ac2d0d185463eull },
        { (Type) 6, 0x77565a9489b0219aull, 0x764c25477d3fa514ull },
        { (Type) 7, 0xe69672884ce44b4bull, 0xd39e252f8e41db48ull },
        { (Type) 8, 0x6a8e7cab01807cf1ull, 0xfcfb580c4a685421ull },
    };
    for (const auto& row : rows)
    {
        // Both header styles feed one pair of digests. Per style there are three layout snapshots
        // and 2 + 17 = 19 images, so a row stands for 38 images.
        Digest layout;
        Digest drawing;
        for (const auto style : { Style::WithoutHeader, Style::WithHeader })
        {
            auto& e = make (row.type, style);
            setValues (e, 0.2f, 0.07f, true);
            addGeometry (e, layout);
            // The size is halved without new values, so the next snapshot shows what a resize
            // alone does to the handles.
            e.setBounds (0, 0, 500, 250);
            addGeometry (e, layout);
            drawing.add (render (e));

            setValues (e, 0.85f, -0.05f, false);
            addGeometry (e, layout);
            e.fillColour = juce::Colours::blue;
            e.highlightColour = juce::Colours::green;
            e.showMinorScaleMarks = true;
            drawing.add (render (e));
            for (auto* touched : touchFlags (e))
            {
                // One flag at a time, cleared before the next, so that each image has a single
                // touched handle.
                touched->set (true);
                drawing.add (render (e));
                touched->set (false);
            }
        }
        // Each number takes 21 characters and the separator 2, so 44 and the terminating null fit.
        // The text has the form of a table row and can be pasted there when a row is re-recorded.
        char text[48];
        std::snprintf (text, sizeof (text), "0x%016llxull, 0x%016llxull", (unsigned long long) layout.value,
                       (unsigned long long) drawing.value);
        EXPECT_EQ (layout.value, row.layout) << (int) row.type << ": " << text;
        EXPECT_EQ (drawing.value, row.drawing) << (int) row.type << ": " << text;
    }
}
