/*
 * Tests the envelope editor in two layers. The first half drives TouchEnvelopeOverlay alone: its
 * layout, captions and type selector, and the binding that keeps fields, graph and stage values in
 * step. The second half wraps it in TouchConnectableEnvelopeOverlay, backed by recording elements,
 * and checks the exact order of gesture begins, writes and gesture ends. Stage values and elements
 * run from 0 to 1 while the fields show 0 to 127, so many expected numbers are conversions between
 * the two.
 */
#include "tests/ui/widgets/FakeAssets.h"
#include "tests/ui/widgets/TestElement.h"
#include "ui/overlays/TouchConnectableEnvelopeOverlay.h"

#include <gtest/gtest.h>

using vantor::test::TestElement;

namespace
{
using Type = TouchEnvelope::Type;
using F = EnvelopeOverlayField;
using Entry = EnvelopeStageValues::Entry;

// The order matters: shownFields() reports visible fields in this order, and the tables of
// expected fields below are compared with it element by element.
constexpr std::array<F, envelopeOverlayFieldCount> allFields {
    F::delay,        F::attack,       F::attackShape,  F::hold,        F::decay1,      F::decay1Shape,
    F::level1,       F::decay,        F::decayShape,   F::sustain,     F::fade,        F::release,
    F::releaseShape, F::pitchLevel1,  F::pitchDelay,   F::pitchLevel2, F::pitchAttack, F::pitchLevel3,
    F::pitchDecay,   F::pitchSustain, F::pitchRelease, F::pitchLevel5
};

// The overlay as a page shows it: 1280 x 800, the content 1280 x 690 below the title band.
struct Overlay
{
    explicit Overlay (Type t) : overlay (&support, "Amp Envelope", t, 0.0f) { overlay.setBounds (0, 0, 1280, 800); }

    std::vector<F> shownFields()
    {
        std::vector<F> shown;
        for (auto f : allFields)
            if (overlay.getField (f).isVisible())
                shown.push_back (f);
        return shown;
    }

    // The overlay receives this object's address in its constructor, so support must be declared
    // before it and destroyed after it.
    NullOverlaySupport support;
    TouchEnvelopeOverlay overlay;
};

// An element that records its writes and gesture edges in order.
class RecordingElement : public TestElement
{
public:
    // The entry is logged before the value is passed on, rounded to three decimals. Calling
    // TestElement::setValue by its qualified name skips the log, which is how tests imitate a
    // change from elsewhere.
    void setValue (double v) override
    {
        log.push_back ("set " + juce::String (v, 3));
        TestElement::setValue (v);
    }
    void setGestureActive (bool active) override { log.push_back (active ? "begin" : "end"); }

    std::vector<juce::String> log;
};
} // namespace

TEST (TouchEnvelopeOverlay, TheGraphSitsAboveTheRowOfFields)
{
    Overlay o (Type::AD);
    EXPECT_EQ (o.overlay.getContentBounds(), juce::Rectangle<int> (0, 110, 1280, 690));
    // Relative to the content area below the title: a tenth of 1280 is left free at each side
    // (128), and the graph takes 1024 by 483, which is seven tenths of the 690 height.
    EXPECT_EQ (o.overlay.envelope.getBounds(), juce::Rectangle<int> (128, 34, 1024, 483));
    EXPECT_EQ (o.overlay.envelope.getStyle(), TouchEnvelope::Style::WithoutHeader);
    EXPECT_EQ (o.overlay.envelope.backgroundColour, juce::Colour (0x00000000));
    EXPECT_EQ (o.overlay.envelope.scaleColour, juce::Colour (192, 192, 192));
    EXPECT_TRUE (o.overlay.envelope.showMinorScaleMarks);
}

TEST (TouchEnvelopeOverlay, EachTypeShowsItsStageFieldsAtTheirPlaces)
{
    // xs runs parallel to shown: the n-th position belongs to the n-th field. All fields of one
    // type share the same width, and the denser types use narrower ones.
    struct Case
    {
        Type type;
        std::vector<F> shown;
        std::vector<int> xs;
        int width;
    };
    const std::vector<Case> cases {
        { Type::AD, { F::attack, F::attackShape, F::decay, F::decayShape }, { 235, 407, 578, 750 }, 110 },
        { Type::AHDS,
          { F::attack, F::attackShape, F::hold, F::decay, F::decayShape, F::sustain },
          { 220, 370, 520, 670, 820, 970 },
          110 },
        { Type::ADSFR, { F::attack, F::decay, F::sustain, F::fade, F::release }, { 235, 407, 578, 750, 921 }, 110 },
        { Type::DADDSR,
          { F::delay, F::attack, F::attackShape, F::decay1, F::decay1Shape, F::level1, F::decay, F::decayShape,
            F::sustain, F::release, F::releaseShape },
          { 30, 140, 250, 360, 470, 580, 690, 800, 910, 1020, 1130 },
          70 },
        { Type::Pitch,
          { F::pitchLevel1, F::pitchDelay, F::pitchLevel2, F::pitchAttack, F::pitchLevel3, F::pitchDecay,
            F::pitchSustain, F::pitchRelease, F::pitchLevel5 },
          { 119, 238, 357, 476, 595, 714, 833, 952, 1071 },
          79 },
        // The delayed types lay out every field their stages show.
        { Type::DADSR,
          { F::delay, F::attack, F::attackShape, F::decay, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950 },
          110 },
        { Type::DAHDSR,
          { F::delay, F::attack, F::attackShape, F::hold, F::decay, F::sustain, F::release, F::releaseShape },
          { 50, 200, 350, 500, 650, 800, 950, 1100 },
          110 },
    };

    for (const auto& c : cases)
    {
        // Adds the type's number to a failure message, since all cases run through the same
        // checks.
        SCOPED_TRACE ((int) c.type);
        Overlay o (c.type);
        EXPECT_EQ (o.shownFields(), c.shown);
        std::vector<int> xs;
        for (auto f : c.shown)
        {
            const auto b = o.overlay.getField (f).getBounds();
            xs.push_back (b.getX());
            EXPECT_EQ (b.getY(), 536);
            EXPECT_EQ (b.getWidth(), c.width);
            EXPECT_EQ (b.getHeight(), 79);
            // Every shown field has a touch area of its own.
            EXPECT_TRUE (o.overlay.getFieldTarget (f).isVisible());
        }
        EXPECT_EQ (xs, c.xs);
        // Only AD has the choice of where the decay starts from, so the selector has to stay
        // hidden for the other types.
        EXPECT_EQ (o.overlay.getDecayFromSelector().isVisible(), c.type == Type::AD);
    }
}

TEST (TouchEnvelopeOverlay, ADShowsTheDecayFromSelectorWithEndChosen)
{
    Overlay o (Type::AD);
    auto& selector = o.overlay.getDecayFromSelector();
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (921, 536, 220, 103));
    EXPECT_EQ (selector.headerLabel.getText(), "DECAY FROM");
    // True stands for "End" and false for "Start", here and in the stage values.
    EXPECT_TRUE (selector.value.get());
    EXPECT_TRUE (selector.getButtonForValue (true)->value.get());
    // Two buttons of 107 and a 3-pixel border at each side make up the width of 220. Below the
    // header, 26 + 74 + 3 gives the height of 103.
    EXPECT_EQ (selector.getItemButton (0)->getBounds(), juce::Rectangle<int> (3, 26, 107, 74));

    // Touch areas meet halfway between neighbouring controls. The attack field ends at 345 and the
    // next begins at 407, so the border is 376 = 128 + 248. All of them reach from the graph's
    // lower edge at 517 to the content's bottom at 690.
    EXPECT_EQ (o.overlay.getFieldTarget (F::attack).getBounds(), juce::Rectangle<int> (128, 517, 248, 173));
    EXPECT_EQ (o.overlay.getFieldTarget (F::decayShape).getBounds(), juce::Rectangle<int> (719, 517, 171, 173));
    EXPECT_EQ (o.overlay.getDecayFromStartTarget().getBounds(), juce::Rectangle<int> (890, 517, 141, 173));
    // Start and End meet at 1031, the middle of the selector (921 + 110), and the End area runs on
    // to the right edge at 1280.
    EXPECT_EQ (o.overlay.getDecayFromEndTarget().getBounds(), juce::Rectangle<int> (1031, 517, 249, 173));
    EXPECT_EQ (selector.getButtonForValue (false)->getTouchTarget(), &o.overlay.getDecayFromStartTarget());
}

TEST (TouchEnvelopeOverlay, CaptionsFollowTheConstructedType)
{
    Overlay ad (Type::AD);
    Overlay daddsr (Type::DADDSR);
    // Each row gives the caption for AD and then for DADDSR, whose two decay stages need numbers
    // to tell them apart. Fields have captions even in types that hide them, so AD can be asked
    // about decay1Shape.
    const std::vector<std::tuple<F, juce::String, juce::String>> captions {
        { F::attackShape, "A SHAPE", "A CURVE" },  { F::decay1Shape, "D1 SHAPE", "D1 CURVE" },
        { F::decay, "DECAY", "DECAY 2" },          { F::decayShape, "D SHAPE", "D2 CURVE" },
        { F::releaseShape, "R SHAPE", "R CURVE" }, { F::sustain, "SUSTAIN", "SUSTAIN" },
    };
    for (const auto& [field, plain, curve] : captions)
    {
        EXPECT_EQ (ad.overlay.getField (field).headerLabel.getText(), plain);
        EXPECT_EQ (daddsr.overlay.getField (field).headerLabel.getText(), curve);
        EXPECT_EQ (ad.overlay.getField (field).headerJustification, 36);
        EXPECT_EQ (ad.overlay.getField (field).valueJustification, 36);
    }
}

TEST (TouchEnvelopeOverlay, TheTitlebarTypeSelectorAndItsTouchAreas)
{
    Overlay o (Type::AHDS);
    auto& bar = o.overlay.getEnvelopeTitlebar();
    EXPECT_EQ (o.overlay.getTitlebar(), &bar);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1280, 110));
    EXPECT_EQ (bar.typeSelector.getBounds(), juce::Rectangle<int> (934, 27, 200, 55));
    // The two areas split at the selector's middle, 934 + 100 = 1034, and each extends 100 pixels
    // beyond its outer edge over the full height of the bar.
    EXPECT_EQ (bar.adTarget.getBounds(), juce::Rectangle<int> (834, 0, 200, 110));
    EXPECT_EQ (bar.ahdsTarget.getBounds(), juce::Rectangle<int> (1034, 0, 200, 110));
    EXPECT_TRUE (bar.typeSelector.isVisible());
    EXPECT_EQ (bar.typeSelector.value.get(), Type::AHDS);

    int typeEdits = 0;
    o.overlay.typeEdited.connect ([&typeEdits] { ++typeEdits; });
    // An edit through the selector changes the overlay's own type and announces it once.
    bar.typeSelector.editValue (Type::AD);
    EXPECT_EQ (typeEdits, 1);
    EXPECT_EQ (o.overlay.type.get(), Type::AD);

    // Hiding the selector has to hide its touch areas as well, or invisible areas would still take
    // touches.
    o.overlay.setTypeSelectorVisible (false);
    EXPECT_FALSE (bar.typeSelector.isVisible());
    EXPECT_FALSE (bar.adTarget.isVisible());
    EXPECT_FALSE (bar.ahdsTarget.isVisible());

    Overlay adsr (Type::ADSR);
    EXPECT_FALSE (adsr.overlay.getEnvelopeTitlebar().typeSelector.isVisible());
}

TEST (TouchEnvelopeOverlay, StageValuesShowAsNumbersFrom0To127)
{
    Overlay o (Type::AHDS);
    EnvelopeStageValues values;
    values.sustain.set (1.0f);
    o.overlay.bindStageValues (values);
    // The value was set before binding, so it appears only if binding copies the current state and
    // does not wait for the next change.
    EXPECT_EQ (o.overlay.getField (F::sustain).value.get(), 127); // at once on binding

    struct Case
    {
        float stage;
        int shown;
    };
    // The field shows the stage times 127, rounded: 0.5 gives 63.5 and so 64. Stages outside 0 to
    // 1 are held at the ends, so 2 shows 127 and -1 shows 0.
    for (const auto& c : { Case { 0.5f, 64 }, Case { 0.0f, 0 }, Case { 1.0f, 127 }, Case { 1.0f / 127.0f, 1 },
                           Case { 2.0f, 127 }, Case { -1.0f, 0 } })
    {
        values.attack.set (c.stage);
        EXPECT_EQ (o.overlay.getField (F::attack).value.get(), c.shown) << c.stage;
    }

    // A value that is not a number leaves the field as it was.
    values.attack.set (0.5f);
    values.attack.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (o.overlay.getField (F::attack).value.get(), 64);

    // The opposite direction: an edit of 100 is stored as 100 / 127, about 0.787.
    o.overlay.getField (F::decay).editValue (100);
    EXPECT_FLOAT_EQ (values.decay.get(), 100.0f / 127.0f);
    // The graph follows the same block.
    EXPECT_FLOAT_EQ (o.overlay.envelope.decayHandle.value.get(), 100.0f / 127.0f);
}

TEST (TouchEnvelopeOverlay, ChoosingStartDecaysFromTheStartInTheBlockAndTheGraph)
{
    Overlay o (Type::AD);
    EnvelopeStageValues values;
    o.overlay.bindStageValues (values);
    auto& selector = o.overlay.getDecayFromSelector();

    // One choice has to reach three places: the selector, the stage values and the graph. The
    // second half of the test sends it back from the stage values.
    selector.getButtonForValue (false)->release(); // a touch lifted on "Start"
    EXPECT_FALSE (selector.value.get());
    EXPECT_FALSE (values.decayFromEnd.get());
    EXPECT_FALSE (o.overlay.envelope.decayFromEnd.get());

    // A value from the block moves the selector and the graph.
    values.decayFromEnd.set (true);
    EXPECT_TRUE (selector.value.get());
    EXPECT_TRUE (o.overlay.envelope.decayFromEnd.get());
}

TEST (TouchEnvelopeOverlay, GraphHandlesNameTheFieldTheyFocus)
{
    using E = TouchEnvelope;
    // Handles that move a time and a level together focus the level field, so the delay and level
    // 2 handle leads to pitchLevel2. The first decay's shape handle has no field to focus, hence
    // the empty optional.
    const std::vector<std::pair<int, std::optional<F>>> table {
        { E::sustainIndex, F::sustain },
        { E::attackIndex, F::attack },
        { E::decay1ShapeIndex, std::nullopt },
        { E::pitchLevel1Index, F::pitchLevel1 },
        { E::pitchDelayLevel2Index, F::pitchLevel2 },
        { E::pitchAttackLevel3Index, F::pitchLevel3 },
        { E::pitchDecaySustainIndex, F::pitchSustain },
        { E::pitchReleaseLevel5Index, F::pitchLevel5 },
    };
    for (const auto& [handle, field] : table)
        EXPECT_EQ (TouchEnvelopeOverlay::fieldOfHandle (handle), field) << handle;
}

TEST (TouchEnvelopeOverlay, AFieldShowingItsOwnOverlayKeepsTheEnvelopeOverlayOpen)
{
    Overlay o (Type::ADSR);
    EXPECT_FALSE (o.overlay.hasOpenChildOverlay());
    // The open state comes from the field, not from the envelope overlay itself, and must be
    // cleared again when the field closes its own overlay.
    o.overlay.getField (F::release).openOverlay();
    EXPECT_TRUE (o.overlay.hasOpenChildOverlay());
    o.overlay.getField (F::release).closeOverlay();
    EXPECT_FALSE (o.overlay.hasOpenChildOverlay());
}

// ---- the data-bound overlay ----------------------------------------------------------------------------

namespace
{
// Builds the bound overlay with one recording element for each name its data asks for. The
// recorded map and the element map share the same objects, so a test can look up by name exactly
// what the overlay writes to.
struct BoundOverlay
{
    explicit BoundOverlay (Type t)
    {
        data.name = "envOverlay";
        data.envelopeName = "Amp Envelope";
        data.envelopeType = t;
        for (const auto& name : data.elementNames())
        {
            auto e = std::make_shared<RecordingElement>();
            recorded[name] = e;
            map.elements[name] = e;
            map.handleElements.push_back (e);
        }
        actions.emplace_back (1, [this] (const juce::Component*) { ++focusLostRuns; });
        overlay = std::make_unique<TouchConnectableEnvelopeOverlay> (BoundsData(), data, assets, map, actions, support);
    }

    TouchEnvelopeOverlay& inner() { return overlay->getEnvelopeOverlay(); }

    TouchConnectableEnvelopeOverlay::Data data;
    std::map<juce::String, std::shared_ptr<RecordingElement>> recorded;
    ElementMap map;
    vantor::test::FakeAssets assets;
    TouchOverlayActionList actions;
    NullOverlaySupport support;
    int focusLostRuns = 0;
    // Declared last, so it is destroyed first, while the elements, assets and support it was given
    // still exist.
    std::unique_ptr<TouchConnectableEnvelopeOverlay> overlay;
};
} // namespace

TEST (TouchConnectableEnvelopeOverlay, FillsFromTheElementsWithTheTypeSelectorHidden)
{
    BoundOverlay b (Type::ADSR);
    // Set after the overlay was built, so the field has to follow a live change: 0.5 shows as 64.
    b.recorded["Sustain"]->setValue (0.5);
    EXPECT_EQ (b.inner().getBounds(), juce::Rectangle<int> (0, 0, 1280, 800));
    EXPECT_EQ (b.inner().getParentComponent(), b.overlay.get());
    EXPECT_EQ (b.inner().getField (F::sustain).value.get(), 64);
    EXPECT_FALSE (b.inner().getEnvelopeTitlebar().typeSelector.isVisible());
    EXPECT_EQ (b.inner().envelope.lineColour, b.data.lineColour); // the record's look
}

TEST (TouchConnectableEnvelopeOverlay, AHandleDragIsOneGestureAndAFieldEditIsItsOwn)
{
    BoundOverlay b (Type::ADSR);
    auto& attack = *b.recorded["Attack"];
    // Drops whatever was logged while the overlay was being set up, so the comparison below covers
    // the drag alone.
    attack.log.clear();

    auto& handle = b.inner().envelope.attackHandle;
    handle.dragging.set (true);
    handle.value.set (0.25f);
    handle.value.set (0.5f);
    handle.dragging.set (false);
    // The drag flag opens and closes the gesture, and both values fall inside that one pair. A
    // begin and end around each value would split a single drag into two gestures.
    EXPECT_EQ (attack.log, (std::vector<juce::String> { "begin", "set 0.250", "set 0.500", "end" }));
    EXPECT_FALSE (b.overlay->isGestureActive (Entry::attackEntry));

    attack.log.clear();
    // A field edit has no drag around it, so the overlay must open and close a gesture for the
    // single write, here 0.787.
    b.inner().getField (F::attack).editValue (100);
    EXPECT_EQ (attack.log, (std::vector<juce::String> { "begin", "set " + juce::String (100.0 / 127.0, 3), "end" }));

    // A shape change is a gesture of its own.
    auto& shape = *b.recorded["AttackShape"];
    shape.log.clear();
    b.inner().envelope.attackShapeHandle.value.set (0.5f);
    EXPECT_EQ (shape.log, (std::vector<juce::String> { "begin", "set 0.500", "end" }));
}

TEST (TouchConnectableEnvelopeOverlay, ATwoAxisHandleOpensAGestureOnBothItsElements)
{
    BoundOverlay b (Type::Pitch);
    auto& delay = *b.recorded["PitchEnvelopeDelay"];
    auto& level = *b.recorded["PitchEnvelopeLevel2"];
    // One handle controls two elements, so its drag flag has to open a gesture on each. The value
    // never moves, which is why the logs hold no "set" between begin and end.
    b.inner().envelope.pitchDelayLevel2Handle.dragging.set (true);
    EXPECT_TRUE (b.overlay->isGestureActive (Entry::pitchDelayEntry));
    EXPECT_TRUE (b.overlay->isGestureActive (Entry::pitchLevel2Entry));
    b.inner().envelope.pitchDelayLevel2Handle.dragging.set (false);
    EXPECT_EQ (delay.log, (std::vector<juce::String> { "begin", "end" }));
    EXPECT_EQ (level.log, (std::vector<juce::String> { "begin", "end" }));
}

TEST (TouchConnectableEnvelopeOverlay, AnElementChangeMovesTheFieldWithoutWritingBack)
{
    BoundOverlay b (Type::AD);
    auto& decay = *b.recorded["Decay"];
    decay.log.clear();
    decay.TestElement::setValue (1.0); // from the host
    EXPECT_EQ (b.inner().getField (F::decay).value.get(), 127);
    // Any entry here would be the overlay writing back the value it had just received, since the
    // qualified call above does not log.
    EXPECT_TRUE (decay.log.empty());
}

TEST (TouchConnectableEnvelopeOverlay, TheDecayFromChoiceReachesItsElement)
{
    BoundOverlay b (Type::AD);
    auto& fromEnd = *b.recorded["DecayFromEnd"];
    // The on/off choice travels as a number: 1 selects End, and choosing Start writes 0 inside a
    // gesture of its own.
    fromEnd.TestElement::setValue (1.0);
    EXPECT_TRUE (b.inner().getDecayFromSelector().value.get());

    fromEnd.log.clear();
    b.inner().getDecayFromSelector().getButtonForValue (false)->release();
    EXPECT_EQ (fromEnd.log, (std::vector<juce::String> { "begin", "set 0.000", "end" }));
    EXPECT_FALSE (b.inner().envelope.decayFromEnd.get());

    // A later refresh keeps the choice.
    b.recorded["Decay"]->TestElement::setValue (0.5);
    EXPECT_FALSE (b.inner().getDecayFromSelector().value.get());
}

TEST (TouchConnectableEnvelopeOverlay, EveryBackgroundTapRunsTheFocusLostActions)
{
    BoundOverlay b (Type::ADSR);
    b.inner().requestClose.emit();
    EXPECT_EQ (b.focusLostRuns, 1);
    // The connection must survive its first use: a handler that disconnected itself would leave
    // the count at 1.
    b.inner().requestClose.emit(); // shown again later, tapped again
    EXPECT_EQ (b.focusLostRuns, 2);
}

TEST (TouchConnectableEnvelopeOverlay, MissingElementsLeaveTheirFieldsAtZeroAndWriteNothing)
{
    TouchConnectableEnvelopeOverlay::Data data;
    data.envelopeType = Type::ADSR;
    ElementMap empty;
    vantor::test::FakeAssets assets;
    NullOverlaySupport support;
    TouchConnectableEnvelopeOverlay overlay (BoundsData(), data, assets, empty, {}, support);
    auto& inner = overlay.getEnvelopeOverlay();
    EXPECT_EQ (inner.getField (F::sustain).value.get(), 0);
    // With no element behind the handle there is nothing to open a gesture on, so the drag must
    // pass without marking one active.
    inner.envelope.sustainHandle.dragging.set (true);
    EXPECT_FALSE (overlay.isGestureActive (Entry::sustainEntry));
    inner.envelope.sustainHandle.dragging.set (false);
    inner.getField (F::sustain).editValue (50);
    // The edit stays in the field although no element receives it.
    EXPECT_EQ (inner.getField (F::sustain).value.get(), 50);
}
