/*
 * Connects a graphical envelope editor to the elements behind its stages. Edits in the editor
 * change stageValues, whose signals lead to writeEntry, which sets the matching element; handle
 * drags separately open and close the elements' change gestures through trackGesture. The
 * gestureActive flags join the two paths: they tell writeEntry whether a drag already holds the
 * gesture or whether the write needs one of its own. The refreshing flag keeps a write from
 * setting off further writes.
 */
#include "ui/overlays/TouchConnectableEnvelopeOverlay.h"

namespace
{
using Entry = EnvelopeStageValues::Entry;
} // namespace

TouchConnectableEnvelopeOverlay::TouchConnectableEnvelopeOverlay (const BoundsData& bounds, const Data& data, AssetMap&,
                                                                  const ElementMap& elements,
                                                                  const TouchOverlayActionList& actions,
                                                                  TouchOverlaySupport& owner)
    : TouchConnectableEnvelopeBase (data, elements),
      TouchConnectableOverlay (actions, &owner),
      ConnectableComponent (data.name, elements, bounds)
{
    envelopeOverlay = std::make_unique<TouchEnvelopeOverlay> (&owner, data.envelopeName, data.envelopeType, 0.0f);
    envelopeOverlay->setBounds (0, 0, designWidth, designHeight);
    envelopeOverlay->bindStageValues (stageValues);
    envelopeOverlay->setTypeSelectorVisible (false);
    applyLook (envelopeOverlay->envelope, data);

    // A drag on a time, level or two-axis handle is one gesture of its element(s); the shape handles are
    // not tracked, so each of their changes is a gesture of its own.
    using E = TouchEnvelope;
    trackGesture (E::delayIndex, { Entry::delayEntry });
    trackGesture (E::attackIndex, { Entry::attackEntry });
    trackGesture (E::holdIndex, { Entry::holdEntry });
    // Moving a two-axis handle changes two stage entries, so the gestures of both elements open
    // and close together.
    trackGesture (E::decay1Index, { Entry::decay1Entry, Entry::level1Entry });
    trackGesture (E::decayIndex, { Entry::decayEntry });
    trackGesture (E::sustainIndex, { Entry::sustainEntry });
    trackGesture (E::fadeIndex, { Entry::fadeEntry });
    trackGesture (E::releaseIndex, { Entry::releaseEntry });
    trackGesture (E::pitchLevel1Index, { Entry::pitchLevel1Entry });
    trackGesture (E::pitchDelayLevel2Index, { Entry::pitchDelayEntry, Entry::pitchLevel2Entry });
    trackGesture (E::pitchAttackLevel3Index, { Entry::pitchAttackEntry, Entry::pitchLevel3Entry });
    trackGesture (E::pitchDecaySustainIndex, { Entry::pitchDecayEntry, Entry::pitchSustainEntry });
    trackGesture (E::pitchReleaseLevel5Index, { Entry::pitchReleaseEntry, Entry::pitchLevel5Entry });

    // Entries without a float value give null here and are skipped.
    for (int entry = 0; entry < Entry::entryCount; ++entry)
        if (auto* value = stageValues.floatEntry (entry))
            value->connect ([this, entry] (const float& v) { writeEntry (entry, (double) v); }, receiver());

    // The "DECAY FROM" choice is written to its element too, so it lasts beyond the next refresh.
    stageValues.decayFromEnd.connect (
        [this] (const bool& fromEnd)
        {
            // The choice is written as an end of the element's range: with a range of 0 to 1, true
            // writes 1 and false writes 0.
            const auto range = TouchConnectableEnvelopeBase::elements[Entry::decayFromEndEntry]->getValueRange();
            writeEntry (Entry::decayFromEndEntry, fromEnd ? range.end : range.start);
        },
        receiver());

    addAndMakeVisible (*envelopeOverlay);
    refreshStageValues();

    envelopeOverlay->lostFocus.connect ([this] { triggerFocusLost(); }, receiver());
    // Every tap on the background asks to close, each time the overlay is shown.
    envelopeOverlay->requestClose.connect ([this] { envelopeOverlay->lostFocus.emit(); }, receiver());
}

TouchConnectableEnvelopeOverlay::~TouchConnectableEnvelopeOverlay()
{
    // The editor is bound to stageValues, so it goes while the base that holds them still exists.
    envelopeOverlay.reset();
}

void TouchConnectableEnvelopeOverlay::trackGesture (int handleIndex, std::initializer_list<int> entries)
{
    // The lambda outlives this call, but the array behind an initializer_list does not, hence the
    // copy into a vector.
    const std::vector<int> tracked (entries);
    envelopeOverlay->envelope.handleDragging[(size_t) handleIndex].connect (
        [this, tracked] (const bool& active)
        {
            for (const int entry : tracked)
            {
                const auto& element = *TouchConnectableEnvelopeBase::elements[(size_t) entry];
                // An entry without a valid element keeps its flag false, and the handle's other
                // entries are still served.
                if (! element.isValid())
                    continue;
                gestureActive[(size_t) entry] = active;
                element.setGestureActive (active);
            }
        },
        receiver());
}

void TouchConnectableEnvelopeOverlay::writeEntry (int entry, double value)
{
    const auto& element = *TouchConnectableEnvelopeBase::elements[(size_t) entry];
    if (refreshing || ! element.isValid())
        return;

    // While the attack handle is dragged its flag is set, so many writes share the drag's gesture.
    // A write with the flag clear is wrapped in a gesture of its own.
    const bool ownGesture = ! gestureActive[(size_t) entry];
    if (ownGesture)
        element.setGestureActive (true);
    // Any stage value that changes in response to setValue calls back into writeEntry, which
    // returns at once while this is set. The flag covers all entries, not just this one.
    refreshing = true;
    element.setValue (value);
    refreshing = false;
    if (ownGesture)
        element.setGestureActive (false);
}
