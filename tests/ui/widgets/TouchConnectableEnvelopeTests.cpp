/*
 * Checks how the connectable envelope ties its stage elements to the handles of a touch envelope,
 * in both directions. The fixture's make creates one recording element per stage entry and maps it
 * under the path the widget's base gives for that entry, so a test can reach an element by its
 * entry index. Tests then drag handles or set elements, and compare writes, gestures, stage values
 * and handle state. Whatever a test wants in the record has to be set before make, because the
 * widget is built from it there.
 */
#include "EnvelopeTestSupport.h"
#include "FakeAssets.h"
#include "TestElement.h"

#include "ui/widgets/TouchConnectableEnvelope.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using vantor::test::dragBy;
using vantor::test::FakeAssets;
using vantor::test::TestElement;
using Entry = EnvelopeStageValues::Entry;
using Type = TouchEnvelope::Type;

namespace
{
// An element that counts its writes and change gestures.
class RecordingElement : public TestElement
{
public:
    static std::shared_ptr<RecordingElement> make (double initial)
    {
        auto e = std::make_shared<RecordingElement>();
        // The qualified call bypasses the counting override, so the initial value is not counted
        // as a write.
        e->TestElement::setValue (initial);
        return e;
    }

    void setValue (double v) override
    {
        ++writes;
        TestElement::setValue (v);
    }
    // The conditional picks which counter to raise: true counts a begin, false an end. Equal
    // counts therefore mean that no gesture was left open.
    void setGestureActive (bool active) override { (active ? begins : ends)++; }
    // Sends the range notice without touching the value, so a test can tell a reread from a value
    // change.
    void announceRangeChange() { notifyListeners (&ElementListener::rangeChanged); }
    void clearCounts() { writes = begins = ends = 0; }

    int writes = 0;
    int begins = 0;
    int ends = 0;
};

class ConnectableEnvelopeTest : public ::testing::Test
{
protected:
    // A record of that type, with one element for each of the 23 stage paths, all at `initial`.
    TouchConnectableEnvelope& make (Type type, double initial = 0.5)
    {
        // Type and name are overwritten on each call; the other fields keep what the test put in
        // the record.
        data.envelopeType = type;
        data.envelopeName = "FILTER ENV";
        // One test may call make many times, so the map and the list start empty and entry index i
        // stays equal to position i in elements.
        map = {};
        elements.clear();
        const auto paths = TouchConnectableEnvelopeBase::entryPaths (data);
        for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
        {
            auto e = RecordingElement::make (initial);
            elements.push_back (e);
            map.elements[paths[(size_t) i]] = e;
            map.handleElements.push_back (e);
        }

        BoundsData bounds;
        bounds.bounds = { 0.0f, 0.0f, 1000.0f, 500.0f };
        // The new widget is built before the assignment deletes the former one. References taken
        // from an earlier make are dead after this line.
        widget = std::make_unique<TouchConnectableEnvelope> (bounds, data, assets, map);
        widget->setBounds (0, 0, 1000, 500);
        return *widget;
    }

    // The declaration order matters: scope needs timers to exist first, and the widget, declared
    // last, is destroyed before the timers, assets and elements.
    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    FakeAssets assets;
    TouchConnectableEnvelope::Data data;
    ElementMap map;
    std::vector<std::shared_ptr<RecordingElement>> elements;
    std::unique_ptr<TouchConnectableEnvelope> widget;
};

// The stage entries each handle stands for.
const std::map<int, std::set<int>> entriesOfHandle {
    { TouchEnvelope::delayIndex, { Entry::delayEntry } },
    { TouchEnvelope::attackIndex, { Entry::attackEntry } },
    { TouchEnvelope::holdIndex, { Entry::holdEntry } },
    { TouchEnvelope::decay1Index, { Entry::decay1Entry, Entry::level1Entry } },
    { TouchEnvelope::decayIndex, { Entry::decayEntry } },
    { TouchEnvelope::sustainIndex, { Entry::sustainEntry } },
    { TouchEnvelope::fadeIndex, { Entry::fadeEntry } },
    { TouchEnvelope::releaseIndex, { Entry::releaseEntry } },
    { TouchEnvelope::attackShapeIndex, { Entry::attackShapeEntry } },
    { TouchEnvelope::decay1ShapeIndex, { Entry::decay1ShapeEntry } },
    { TouchEnvelope::decayShapeIndex, { Entry::decayShapeEntry } },
    { TouchEnvelope::releaseShapeIndex, { Entry::releaseShapeEntry } },
    { TouchEnvelope::pitchLevel1Index, { Entry::pitchLevel1Entry } },
    { TouchEnvelope::pitchDelayLevel2Index, { Entry::pitchDelayEntry, Entry::pitchLevel2Entry } },
    { TouchEnvelope::pitchAttackLevel3Index, { Entry::pitchAttackEntry, Entry::pitchLevel3Entry } },
    { TouchEnvelope::pitchDecaySustainIndex, { Entry::pitchDecayEntry, Entry::pitchSustainEntry } },
    { TouchEnvelope::pitchReleaseLevel5Index, { Entry::pitchReleaseEntry, Entry::pitchLevel5Entry } },
};
} // namespace

TEST_F (ConnectableEnvelopeTest, EachHandleDragMovesExactlyItsElementsInOneGesture)
{
    for (int t = 0; t <= 8; ++t)
    {
        auto& w = make ((Type) t);
        auto& envelope = w.getEnvelope();
        int dragged = 0;

        for (int h = 0; h < TouchEnvelope::handleCount; ++h)
        {
            auto* handle = dynamic_cast<TouchDraggable*> (envelope.getHandleComponent (h));
            ASSERT_NE (handle, nullptr);
            // A handle exists for every index whatever the type; those the type does not use are
            // hidden and are skipped.
            if (! handle->isVisible())
                continue;

            SCOPED_TRACE ("type " + juce::String (t) + " handle " + juce::String (h));
            // The elements live through all handles of one type, so the counts must restart or an
            // earlier drag would show up in this one.
            for (auto& e : elements)
                e->clearCounts();

            // Moves right and up at once, so a handle reacts whichever axis it uses and a two-axis
            // handle changes both of its values.
            dragBy (*handle, 40, -40);
            ++dragged;

            // A handle index with no row in the table makes at() throw, so a new handle cannot
            // slip through unchecked.
            const auto& expected = entriesOfHandle.at (h);
            for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
            {
                const auto& e = *elements[(size_t) i];
                const bool mine = expected.count (i) > 0;
                EXPECT_EQ (e.writes > 0, mine) << "entry " << i;
                // A handle with two entries opens one gesture on both: dragging decay1Index must
                // give one begin and one end on decay1Entry and on level1Entry.
                EXPECT_EQ (e.begins, mine ? 1 : 0) << "entry " << i;
                EXPECT_EQ (e.ends, e.begins) << "entry " << i;
            }
        }
        // Without this the test would also pass for a type whose handles are all hidden.
        EXPECT_GT (dragged, 0);
    }
}

TEST_F (ConnectableEnvelopeTest, EntriesOfOtherTypesStayEmpty)
{
    auto& w = make (Type::ADSR, 0.25);
    auto& values = w.getStageValues();

    for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
    {
        // All the elements hold 0.25, so an unused entry that reads 0 was left unbound and did not
        // just copy a zero.
        const bool used = TouchConnectableEnvelopeBase::usesEntry (Type::ADSR, i);
        EXPECT_EQ (w.getElement (i).isValid(), used) << i;
        // Not every entry is a float. For the others the pointer is null, and decayFromEnd is
        // checked by itself below.
        if (auto* entry = values.floatEntry (i))
        {
            EXPECT_EQ (entry->get(), used ? 0.25f : 0.0f) << i;
        }
    }
    EXPECT_FALSE (values.decayFromEnd.get());
    EXPECT_EQ (w.getEnvelope().attackHandle.value.get(), 0.25f);
}

TEST_F (ConnectableEnvelopeTest, ElementChangesMoveTheHandles)
{
    auto& w = make (Type::ADSR);
    auto& sustain = *elements[Entry::sustainEntry];

    sustain.setValue (0.8);
    EXPECT_EQ (w.getEnvelope().sustainHandle.value.get(), 0.8f);

    // A range change rereads every element, like a value change.
    sustain.TestElement::setValue (0.1);
    elements[Entry::attackEntry]->TestElement::setValue (0.7);
    elements[Entry::attackEntry]->announceRangeChange();
    EXPECT_EQ (w.getEnvelope().attackHandle.value.get(), 0.7f);
    EXPECT_EQ (w.getEnvelope().sustainHandle.value.get(), 0.1f);

    // An element's own change is never written back to it.
    sustain.clearCounts();
    sustain.setValue (0.4);
    // The one write is the call above; a second would mean that the widget echoed the change.
    EXPECT_EQ (sustain.writes, 1);
}

TEST_F (ConnectableEnvelopeTest, ThePageEnvelopeFollowsItsDecayFromEndElement)
{
    // Starts from 0 and not the default 0.5, so that decayFromEnd begins as false and the later
    // 1.0 is a real change.
    auto& w = make (Type::AD, 0.0);
    EXPECT_FALSE (w.getEnvelope().decayFromEnd.get());

    elements[Entry::decayFromEndEntry]->setValue (1.0);
    EXPECT_TRUE (w.getEnvelope().decayFromEnd.get());
    EXPECT_EQ (w.getEnvelope().decayHandle.getDirection(), TouchDraggableHandle::inverted);
}

TEST_F (ConnectableEnvelopeTest, TakesItsLookFromTheRecord)
{
    data.lineColour = juce::Colours::yellow;
    data.fillColour = juce::Colours::blue;
    data.lineWidth = 5;
    data.handleWidth = 60;
    data.handleHeight = 40;
    data.handleShape = TouchEnvelopeHandleShape::Square;
    data.handleFillColour = juce::Colours::orange;
    data.handleArrowFillColourOnPressed = juce::Colours::pink;
    auto& envelope = make (Type::ADSR).getEnvelope();

    EXPECT_EQ (envelope.lineColour, juce::Colours::yellow);
    EXPECT_EQ (envelope.fillColour, juce::Colours::blue);
    EXPECT_EQ (envelope.lineWidth, 5);
    EXPECT_EQ (envelope.attackHandle.getLocalBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    EXPECT_EQ (envelope.getBounds(), juce::Rectangle<int> (0, 0, 1000, 500));

    auto& face = envelope.attackHandle.image.getImageComponent();
    EXPECT_EQ (face.shape, TouchEnvelopeHandleShape::Square);
    // A 60 x 40 handle gives its face a fixed size of 40, the shorter side.
    EXPECT_EQ (face.fixedSize, 40.0f);
    EXPECT_EQ (face.handleFillColour, juce::Colours::orange);
    EXPECT_EQ (envelope.attackHandle.image.getHighlightComponent().arrowFillColour, juce::Colours::pink);
    // The shape handles keep their own faces.
    EXPECT_EQ (envelope.attackShapeHandle.image.getImageComponent().shape, TouchEnvelopeHandleShape::Circle);
}
