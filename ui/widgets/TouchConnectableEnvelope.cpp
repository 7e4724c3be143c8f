/*
 * Ties an envelope editor to its stage elements through a shared block of stage values. Element
 * changes are copied into the block by refreshStageValues, and the editor follows because it is
 * bound to the block. Edits travel the other way: the editor changes a stage value, and the
 * connection on that value writes the element. The `refreshing` flag is shared by both directions
 * and stops one from setting off the other. Gestures run beside this path, from the editor's drag
 * signals straight to the elements.
 */
#include "ui/widgets/TouchConnectableEnvelope.h"

namespace S = TouchEnvelopeStages;
using Entry = EnvelopeStageValues::Entry;

std::array<juce::String, EnvelopeStageValues::entryCount> TouchConnectableEnvelopeBase::entryPaths (
    const EnvelopeCommonData& d)
{
    // Position is the sole link between a path and its entry. Swapping two lines still compiles
    // but binds the wrong elements, and a missing line shifts the later paths and leaves the last
    // one empty.
    return { d.delayHandle,
             d.attackHandle,
             d.holdHandle,
             d.decay1Handle,
             d.level1Handle,
             d.decayHandle,
             d.sustainHandle,
             d.fadeHandle,
             d.releaseHandle,
             d.decayFromEndHandle,
             d.pitchEnvelopeLevel1Handle,
             d.pitchEnvelopeDelayHandle,
             d.pitchEnvelopeLevel2Handle,
             d.pitchEnvelopeAttackHandle,
             d.pitchEnvelopeLevel3Handle,
             d.pitchEnvelopeDecayHandle,
             d.pitchEnvelopeSustainHandle,
             d.pitchEnvelopeReleaseHandle,
             d.pitchEnvelopeLevel5Handle,
             d.attackShapeHandle,
             d.decay1ShapeHandle,
             d.decayShapeHandle,
             d.releaseShapeHandle };
}

bool TouchConnectableEnvelopeBase::usesEntry (TouchEnvelopeType type, int entry) noexcept
{
    switch (entry)
    {
        case Entry::delayEntry: return S::hasDelay (type);
        case Entry::attackEntry:
        case Entry::decayEntry: return S::hasAttackAndDecay (type);
        case Entry::holdEntry: return S::hasHold (type);
        case Entry::decay1Entry:
        case Entry::level1Entry:
        case Entry::decay1ShapeEntry: return S::hasDecay1 (type);
        case Entry::sustainEntry: return S::hasSustain (type);
        case Entry::fadeEntry: return S::hasFade (type);
        case Entry::releaseEntry: return S::hasRelease (type);
        case Entry::decayFromEndEntry: return S::hasDecayFromEnd (type);
        case Entry::attackShapeEntry: return S::hasAttackShape (type);
        case Entry::decayShapeEntry: return S::hasDecayShape (type);
        case Entry::releaseShapeEntry: return S::hasReleaseShape (type);
        // The pitch entries are tested as a range, so they must stay contiguous in the enum, with
        // level 1 first and level 5 last. Any other number gives false.
        default: return entry >= Entry::pitchLevel1Entry && entry <= Entry::pitchLevel5Entry && S::isPitch (type);
    }
}

TouchConnectableEnvelopeBase::TouchConnectableEnvelopeBase (const EnvelopeCommonData& data, const ElementMap& map)
{
    const auto paths = entryPaths (data);
    for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
    {
        // Paths of stages the type lacks are not even looked up. Their slots still get a handle,
        // built on an empty element, so other code can dereference any slot and needs to test only
        // isValid.
        const auto element = usesEntry (data.envelopeType, i) ? map.find (paths[(size_t) i]) : ElementPtr();
        elements[(size_t) i] = std::make_unique<ConnectedElementHandle> (element, this);
    }
}

TouchConnectableEnvelopeBase::~TouchConnectableEnvelopeBase()
{
    stopListening();
}

void TouchConnectableEnvelopeBase::refreshStageValues()
{
    // Writing an element can bring its change notification back here. Returning at once keeps that
    // notification from rewriting the whole block in the middle of an edit.
    if (refreshing)
        return;

    // Setting the values below fires the connections made on them; with the flag up they do not
    // write the same numbers back to the elements.
    refreshing = true;
    for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
    {
        const auto& handle = *elements[(size_t) i];
        const bool valid = handle.isValid();
        // A null entry is taken to be the decay-from-end flag, the one stage value held as a bool;
        // any element value other than 0 turns it on.
        if (auto* entry = stageValues.floatEntry (i))
            entry->set (valid ? (float) handle.getValue() : 0.0f);
        else
            stageValues.decayFromEnd.set (valid && handle.getValue() != 0.0);
    }
    refreshing = false;
}

void TouchConnectableEnvelopeBase::applyLook (TouchEnvelope& envelope, const EnvelopeCommonData& data)
{
    envelope.backgroundColour = data.backgroundColour;
    envelope.scaleColour = data.scaleColour;
    envelope.lineColour = data.lineColour;
    envelope.fillColour = data.fillColour;
    envelope.highlightColour = data.highlightColour;
    envelope.lineWidth = data.lineWidth;

    // The seven time handles and the six two-axis handles carry the record's look; the shape handles keep
    // their own.
    std::vector<HandleImage*> images;
    for (auto* h : envelope.timeHandles)
        images.push_back (&h->image);
    for (auto* h : envelope.xyHandles)
        images.push_back (&h->image);

    const auto setFixedSizes = [&]
    {
        // The smaller side decides, so a handle of 60 by 40 gets images of size 40. Both the
        // normal and the pressed image take it, which keeps the size steady during a press.
        const auto size = (float) std::min (envelope.handleWidth, envelope.handleHeight);
        for (auto* image : images)
        {
            image->getImageComponent().fixedSize = size;
            image->getHighlightComponent().fixedSize = size;
        }
        envelope.resized();
    };

    envelope.handleWidth = data.handleWidth;
    // This pass still pairs the new width with the old height. The pass after the height is stored
    // sets the final size.
    setFixedSizes();
    envelope.handleHeight = data.handleHeight;
    setFixedSizes();

    for (auto* image : images)
    {
        auto& normal = image->getImageComponent();
        auto& pressed = image->getHighlightComponent();
        normal.shape = data.handleShape;
        pressed.shape = data.handleShape;

        normal.handleLineWidth = (float) data.handleLineWidth;
        normal.handleLineColour = data.handleLineColour;
        normal.handleFillColour = data.handleFillColour;
        normal.handleTextColour = data.handleTextColour;

        pressed.handleLineWidth = (float) data.handleLineWidthOnPressed;
        pressed.handleLineColour = data.handleLineColourOnPressed;
        pressed.handleFillColour = data.handleFillColourOnPressed;
        pressed.handleTextColour = data.handleTextColourOnPressed;
        // The arrow colours are set for the pressed image alone; the normal one keeps what it has.
        pressed.arrowLineColour = data.handleArrowLineColourOnPressed;
        pressed.arrowFillColour = data.handleArrowFillColourOnPressed;
        image->repaint();
    }
    envelope.repaint();
}

//==============================================================================
TouchConnectableEnvelope::TouchConnectableEnvelope (const BoundsData& bounds, const Data& data, AssetMap&,
                                                    const ElementMap& map)
    : TouchConnectableEnvelopeBase (data, map), ConnectableComponent (data.name, map, bounds)
{
    envelope = std::make_unique<TouchEnvelope> (data.envelopeType, data.envelopeStyle, data.envelopeName, 0.0f, 20.0f);
    // The block is filled before the editor is bound to it, so the editor starts from the
    // elements' values rather than from defaults.
    refreshStageValues();
    envelope->bindStageValues (stageValues);
    applyLook (*envelope, data);

    auto* receiver = static_cast<TypedSignalListener<ConnectableComponent>*> (this);

    // Gestures: one element per one-axis handle; the time element and then, when the time element is valid,
    // the level element for a two-axis handle.
    const auto gestureEntries = std::array<std::pair<int, int>, TouchEnvelope::handleCount> { {
        { Entry::delayEntry, -1 },
        { Entry::attackEntry, -1 },
        { Entry::holdEntry, -1 },
        { Entry::decay1Entry, Entry::level1Entry },
        { Entry::decayEntry, -1 },
        { Entry::sustainEntry, -1 },
        { Entry::fadeEntry, -1 },
        { Entry::releaseEntry, -1 },
        { Entry::attackShapeEntry, -1 },
        { Entry::decay1ShapeEntry, -1 },
        { Entry::decayShapeEntry, -1 },
        { Entry::releaseShapeEntry, -1 },
        { Entry::pitchLevel1Entry, -1 },
        { Entry::pitchDelayEntry, Entry::pitchLevel2Entry },
        { Entry::pitchAttackEntry, Entry::pitchLevel3Entry },
        { Entry::pitchDecayEntry, Entry::pitchSustainEntry },
        { Entry::pitchReleaseEntry, Entry::pitchLevel5Entry },
    } };

    // A row's position is the editor's handle number, so the table must follow the order of
    // handleDragging. Row 3, for example, opens and closes gestures on the first decay's time and
    // on level 1 together.
    for (size_t i = 0; i < gestureEntries.size(); ++i)
    {
        const auto [first, second] = gestureEntries[i];
        // The pair's numbers are copied under their own names because C++17 does not let a lambda
        // capture structured bindings directly.
        envelope->handleDragging[i].connect (
            [this, first = first, second = second] (const bool& active)
            {
                const auto& a = *elements[(size_t) first];
                if (! a.isValid())
                    return;
                a.setGestureActive (active);
                if (second >= 0 && elements[(size_t) second]->isValid())
                    elements[(size_t) second]->setGestureActive (active);
            },
            receiver);
    }

    for (int i = 0; i < EnvelopeStageValues::entryCount; ++i)
    {
        auto* entry = stageValues.floatEntry (i);
        // The decay-from-end flag has no float entry. It gets its own connection further down,
        // which changes the drawing and writes no element.
        if (entry == nullptr)
            continue;

        entry->connect (
            [this, i] (const float& v)
            {
                const auto& handle = *elements[(size_t) i];
                // This runs for edits and for refreshes alike, and the flag tells them apart: a
                // value that has just come from an element is not sent back.
                if (refreshing || ! handle.isValid())
                    return;
                // The flag stays up during the write so that a notification from the element does
                // not start a refresh.
                refreshing = true;
                handle.setValue (v);
                refreshing = false;
            },
            receiver);
    }

    // The page envelope draws its decay from the end exactly when its element says so.
    stageValues.decayFromEnd.connect ([this] (const bool& fromEnd) { envelope->setDecayFromEnd (fromEnd); }, receiver);
    // The first refresh ran before the connection above existed, so the starting state is passed
    // on by hand. Without a valid element the editor keeps the setting it was built with.
    if (elements[Entry::decayFromEndEntry]->isValid())
        envelope->setDecayFromEnd (stageValues.decayFromEnd.get());

    addAndMakeVisible (*envelope);
}

TouchConnectableEnvelope::~TouchConnectableEnvelope()
{
    // Listening ends first, so no element change can reach the editor while it is being destroyed.
    // The editor then goes before the stage values it is bound to, which live in the base class
    // and are destroyed later.
    stopListening();
    envelope.reset();
}

void TouchConnectableEnvelope::resized()
{
    envelope->setBounds (getLocalBounds());
}
