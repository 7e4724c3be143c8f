/*
 * Builds the envelope editor from one table of fields and keeps the graph, the number fields and
 * the selectors in step. Numbers and curve meet through the bound EnvelopeStageValues block: an
 * edited field writes its entry, a changed entry sets the field, and the graph is bound to the
 * same block. A type change in the graph is copied to the overlay's type property, which passes it
 * to the titlebar selector, and then refreshes which fields show and where they lie. Until
 * bindStageValues has run, an edited field writes to no block.
 */
#include "ui/overlays/TouchEnvelopeOverlay.h"

#include <cmath>

namespace
{
using F = EnvelopeOverlayField;
using Type = TouchEnvelope::Type;
using Entry = EnvelopeStageValues::Entry;
namespace S = TouchEnvelopeStages;

// One row ties a field to its captions and to the index of its value in the block. The table
// drives construction, binding and visibility, so it must list each field once: a field left out
// would leave a null pointer in the fields array, which getField dereferences.
struct FieldInfo
{
    F field;
    const char* caption;
    const char* daddsrCaption;
    int entry;
};

// In the order the overlay holds its fields.
constexpr std::array<FieldInfo, envelopeOverlayFieldCount> fieldTable { {
    { F::delay, "DELAY", "DELAY", Entry::delayEntry },
    { F::attack, "ATTACK", "ATTACK", Entry::attackEntry },
    { F::attackShape, "A SHAPE", "A CURVE", Entry::attackShapeEntry },
    { F::hold, "HOLD", "HOLD", Entry::holdEntry },
    { F::decay1, "DECAY 1", "DECAY 1", Entry::decay1Entry },
    { F::decay1Shape, "D1 SHAPE", "D1 CURVE", Entry::decay1ShapeEntry },
    { F::level1, "LEVEL 1", "LEVEL 1", Entry::level1Entry },
    { F::decay, "DECAY", "DECAY 2", Entry::decayEntry },
    { F::decayShape, "D SHAPE", "D2 CURVE", Entry::decayShapeEntry },
    { F::sustain, "SUSTAIN", "SUSTAIN", Entry::sustainEntry },
    { F::fade, "FADE", "FADE", Entry::fadeEntry },
    { F::release, "RELEASE", "RELEASE", Entry::releaseEntry },
    { F::releaseShape, "R SHAPE", "R CURVE", Entry::releaseShapeEntry },
    { F::pitchLevel1, "LEVEL 1", "LEVEL 1", Entry::pitchLevel1Entry },
    { F::pitchDelay, "DELAY", "DELAY", Entry::pitchDelayEntry },
    { F::pitchLevel2, "LEVEL 2", "LEVEL 2", Entry::pitchLevel2Entry },
    { F::pitchAttack, "ATTACK", "ATTACK", Entry::pitchAttackEntry },
    { F::pitchLevel3, "LEVEL 3", "LEVEL 3", Entry::pitchLevel3Entry },
    { F::pitchDecay, "DECAY", "DECAY", Entry::pitchDecayEntry },
    { F::pitchSustain, "SUSTAIN", "SUSTAIN", Entry::pitchSustainEntry },
    { F::pitchRelease, "RELEASE", "RELEASE", Entry::pitchReleaseEntry },
    { F::pitchLevel5, "LEVEL 5", "LEVEL 5", Entry::pitchLevel5Entry },
} };

// Rests on the order of the enumeration: the pitch stages must stay together at its end, from
// pitchLevel1 on, or the constructor adds them in the wrong group.
bool isPitchField (F f)
{
    return (int) f >= (int) F::pitchLevel1;
}
} // namespace

// ---- titlebar -------------------------------------------------------------------------------------------

TouchEnvelopeOverlay::Titlebar::Titlebar (const juce::String& titleText) : TouchOverlayTitlebar (titleText)
{
    typeSelector.addItem ("AD", Type::AD, 0, {});
    typeSelector.addItem ("AHDS", Type::AHDS, 1, {});
    // Nothing is connected to the selector yet, so this is just a starting choice; the overlay's
    // constructor replaces it with its own type.
    typeSelector.editValue (Type::AHDS);

    // In JUCE later children lie in front, so the selector is added after the targets that overlap
    // it.
    addAndMakeVisible (adTarget);
    addAndMakeVisible (ahdsTarget);
    addAndMakeVisible (typeSelector);

    typeSelector.getButtonForValue (Type::AD)->setTouchTarget (&adTarget);
    typeSelector.getButtonForValue (Type::AHDS)->setTouchTarget (&ahdsTarget);
    adTarget.addMouseListener (&typeSelector, false);
    ahdsTarget.addMouseListener (&typeSelector, false);
}

TouchEnvelopeOverlay::Titlebar::~Titlebar()
{
    // The selector is declared after the targets and so is destroyed before them; without this
    // step they would still hold a pointer to a dead listener.
    adTarget.removeMouseListener (&typeSelector);
    ahdsTarget.removeMouseListener (&typeSelector);
}

void TouchEnvelopeOverlay::Titlebar::resized()
{
    TouchOverlayTitlebar::resized();
    const int w = getWidth();
    const int h = getHeight();
    typeSelector.setBounds (w * 73 / 100, (h - h / 2) / 2, w * 157 / 1000, h / 2);
    // The targets take the full height, meet at the selector's middle and reach about half its
    // width beyond each side. At a width of 1000 the selector runs from 730 to 887, the AD target
    // from 652 to 809 and the AHDS target from 809 to 966.
    const auto s = typeSelector.getBounds();
    adTarget.setBounds (s.getX() - s.getWidth() / 2, 0, s.getWidth(), h);
    ahdsTarget.setBounds (adTarget.getRight(), 0, adTarget.getWidth(), h);
}

// ---- overlay --------------------------------------------------------------------------------------------

TouchEnvelopeOverlay::StageField::StageField (TouchOverlaySupport* support, const juce::String& caption)
    : editor (support, 0, 127, caption, 0)
{
    editor.headerJustification = juce::Justification::centred;
    editor.valueJustification = juce::Justification::centred;
}

TouchEnvelopeOverlay::TouchEnvelopeOverlay (TouchOverlaySupport* support, const juce::String& name, Type envelopeType,
                                            float handleInterval)
    : TouchOverlay (name),
      envelope (envelopeType, TouchEnvelope::Style::WithoutHeader, name, handleInterval, labelHeight),
      type (envelopeType),
      titlebar (name)
{
    // Captions are picked once, from the type given here: DADDSR has two decays, so its F::decay
    // field reads "DECAY 2". A later type change shows or hides fields but leaves their captions
    // alone.
    const bool daddsr = envelopeType == Type::DADDSR;
    for (const auto& info : fieldTable)
        fields[(size_t) info.field] = std::make_unique<StageField> (support, daddsr ? info.daddsrCaption : info.caption);

    // The graph, then each stage's target and field (the fade field before its target), the selector's
    // targets and the selector, then the pitch stages.
    addContent (&envelope);
    for (const auto& info : fieldTable)
    {
        if (isPitchField (info.field))
            continue;
        auto& f = *fields[(size_t) info.field];
        if (info.field == F::fade)
        {
            addContent (&f.editor);
            addContent (&f.target);
        }
        else
        {
            addContent (&f.target);
            addContent (&f.editor);
        }
    }
    addContent (&decayFromStartTarget);
    addContent (&decayFromEndTarget);
    addContent (&decayFromSelector);
    for (const auto& info : fieldTable)
        if (isPitchField (info.field))
        {
            addContent (&fields[(size_t) info.field]->target);
            addContent (&fields[(size_t) info.field]->editor);
        }

    decayFromSelector.addItem ("Start", false, 0, {});
    decayFromSelector.addItem ("End", true, 1, {});
    decayFromSelector.editValue (true);

    envelope.backgroundColour = juce::Colour (0x00000000);
    envelope.showMinorScaleMarks = true;
    envelope.scaleColour = juce::Colour (192, 192, 192);

    for (auto& f : fields)
        f->editor.setTouchTarget (&f->target);
    decayFromSelector.getButtonForValue (false)->setTouchTarget (&decayFromStartTarget);
    decayFromSelector.getButtonForValue (true)->setTouchTarget (&decayFromEndTarget);
    decayFromStartTarget.addMouseListener (&decayFromSelector, false);
    decayFromEndTarget.addMouseListener (&decayFromSelector, false);

    // The graph follows the selector, whether the user or a bound value moved it, and the selector follows
    // the graph, so the curve always shows the decay the selector names.
    decayFromSelector.value.connect ([this] (const bool& fromEnd) { envelope.setDecayFromEnd (fromEnd); }, receiver());
    envelope.decayFromEnd.connect ([this] (const bool& fromEnd) { decayFromSelector.applyExternalValue (fromEnd); },
                                   receiver());
    // The connections above handle later changes, so the present value is copied once by hand. The
    // graph's value replaces the selector's starting choice of "End".
    decayFromSelector.applyExternalValue (envelope.decayFromEnd.get());

    // The stages follow the graph's type, not the overlay's type property. A choice in the
    // titlebar selector sets that property and emits typeEdited, but nothing in this class passes
    // it on to the graph.
    envelope.type.connect (
        [this] (const Type& t)
        {
            type.set (t);
            updateStages();
        },
        receiver());
    type.set (envelope.type.get());
    updateStages();

    // A handle without a field of its own is skipped and moves no focus. The field is captured by
    // value because the lambda outlives the loop.
    for (int h = 0; h < TouchEnvelope::handleCount; ++h)
        if (const auto field = fieldOfHandle (h))
            envelope.handleTouched[(size_t) h].connect ([this, f = *field] { getField (f).grabKeyboardFocus(); },
                                                        receiver());

    auto& selector = titlebar.typeSelector;
    type.connect ([&selector] (const Type& t) { selector.applyExternalValue (t); }, receiver());
    selector.value.connect ([this] (const Type& t) { type.set (t); }, receiver());
    selector.valueEdited.connect ([this] (const Type&) { typeEdited.emit(); }, receiver());
    selector.applyExternalValue (type.get());

    setTypeSelectorVisible (type.get() != Type::ADSR);
}

TouchEnvelopeOverlay::~TouchEnvelopeOverlay()
{
    // The links to the block go first, so a change in the block can't reach a field that is being
    // destroyed. The selector must then leave its targets, since it is destroyed before them.
    binding.reset();
    decayFromStartTarget.removeMouseListener (&decayFromSelector);
    decayFromEndTarget.removeMouseListener (&decayFromSelector);
}

// The default branch takes the pitch fields, so a new field of another kind needs a case of its
// own, or it would show just for pitch envelopes.
bool TouchEnvelopeOverlay::isFieldShown (Field f, Type t) noexcept
{
    switch (f)
    {
        case F::delay: return S::hasDelay (t);
        case F::attack: return S::hasAttackAndDecay (t);
        case F::attackShape: return S::hasAttackShape (t);
        case F::hold: return S::hasHold (t);
        case F::decay1:
        case F::level1:
        // The decay-1 shape is edited only where its stage exists, like its neighbours.
        case F::decay1Shape: return S::hasDecay1 (t);
        case F::decay: return S::hasAttackAndDecay (t);
        case F::decayShape: return S::hasDecayShape (t);
        case F::sustain: return S::hasSustain (t);
        case F::fade: return S::hasFade (t);
        case F::release: return S::hasRelease (t);
        case F::releaseShape: return S::hasReleaseShape (t);
        default: return S::isPitch (t);
    }
}

// A handle named for two pitch values gives the focus to the second one: pitchDelayLevel2Index
// leads to pitchLevel2, not to pitchDelay. In the same way the decay-1 handle leads to decay1, and
// level1 is reached from no handle.
std::optional<EnvelopeOverlayField> TouchEnvelopeOverlay::fieldOfHandle (int handleIndex) noexcept
{
    switch (handleIndex)
    {
        case TouchEnvelope::delayIndex: return F::delay;
        case TouchEnvelope::attackIndex: return F::attack;
        case TouchEnvelope::holdIndex: return F::hold;
        case TouchEnvelope::decay1Index: return F::decay1;
        case TouchEnvelope::decayIndex: return F::decay;
        case TouchEnvelope::sustainIndex: return F::sustain;
        case TouchEnvelope::fadeIndex: return F::fade;
        case TouchEnvelope::releaseIndex: return F::release;
        case TouchEnvelope::attackShapeIndex: return F::attackShape;
        case TouchEnvelope::decayShapeIndex: return F::decayShape;
        case TouchEnvelope::releaseShapeIndex: return F::releaseShape;
        case TouchEnvelope::pitchLevel1Index: return F::pitchLevel1;
        case TouchEnvelope::pitchDelayLevel2Index: return F::pitchLevel2;
        case TouchEnvelope::pitchAttackLevel3Index: return F::pitchLevel3;
        case TouchEnvelope::pitchDecaySustainIndex: return F::pitchSustain;
        case TouchEnvelope::pitchReleaseLevel5Index: return F::pitchLevel5;
        default: return std::nullopt;
    }
}

std::optional<int> TouchEnvelopeOverlay::fieldNumberFor (float value) noexcept
{
    // For example 0.5 becomes 63.5 and then 64. The finite check comes after the multiplication,
    // so it also catches a huge value that overflows to infinity here.
    const float scaled = value * 127.0f;
    if (! std::isfinite (scaled))
        return std::nullopt;
    // Far outside the field's range the number only has to stay outside it.
    return (int) std::nearbyint (juce::jlimit (-1.0f, 128.0f, scaled));
}

void TouchEnvelopeOverlay::setTypeSelectorVisible (bool shouldBeVisible)
{
    titlebar.typeSelector.setVisible (shouldBeVisible);
    titlebar.adTarget.setVisible (shouldBeVisible);
    titlebar.ahdsTarget.setVisible (shouldBeVisible);
}

void TouchEnvelopeOverlay::bindStageValues (EnvelopeStageValues& values)
{
    // Replacing the receiver destroys the previous one, which ends the connections to an earlier
    // block before new ones are made.
    binding = std::make_unique<TypedSignalListener<void>>();
    auto* bound = binding.get();

    for (const auto& info : fieldTable)
    {
        auto* entry = values.floatEntry (info.entry);
        // A field whose entry the block does not supply stays unconnected, and the loop goes on
        // with the next.
        if (entry == nullptr)
            continue;
        auto& editor = getField (info.field);

        entry->connect (
            [&editor] (const float& v)
            {
                if (const auto n = fieldNumberFor (v))
                    editor.value.set (editor.constrain (*n));
            },
            bound);
        // Dividing by 127 is undone by fieldNumberFor: 64 is stored as about 0.5039 and comes back
        // as 64, so an edit echoed by the block does not shift the number. The captured pointer is
        // why the block has to outlive the binding.
        editor.valueEdited.connect ([entry] (const int& n) { entry->set ((float) n / 127.0f); }, bound);

        // The fields take the block's present values at once, except one that is being dragged,
        // which keeps the number under the user's finger.
        if (const auto n = fieldNumberFor (entry->get()); n && ! editor.dragging.get())
            editor.value.set (editor.constrain (*n));
    }

    auto& selector = decayFromSelector;
    selector.valueEdited.connect ([&values] (const bool& fromEnd) { values.decayFromEnd.set (fromEnd); }, bound);
    values.decayFromEnd.connect ([&selector] (const bool& fromEnd) { selector.applyExternalValue (fromEnd); }, bound);
    selector.applyExternalValue (values.decayFromEnd.get());

    envelope.bindStageValues (values);
}

bool TouchEnvelopeOverlay::hasOpenChildOverlay()
{
    for (auto& f : fields)
        if (f->editor.isOverlayShown())
            return true;
    return false;
}

// Visibility is set before the layout because layoutContent asks each field whether it is visible
// when it divides up the touch areas.
void TouchEnvelopeOverlay::updateStages()
{
    const auto t = envelope.type.get();
    for (const auto& info : fieldTable)
        getField (info.field).setVisible (isFieldShown (info.field, t));
    decayFromSelector.setVisible (S::hasDecayFromEnd (t));
    // This overrides an earlier call of setTypeSelectorVisible from outside, so an owner that
    // wants the selector hidden for another type must hide it again after each type change.
    setTypeSelectorVisible (t != Type::ADSR);

    // During construction there is no size yet, so that first call sets visibility and leaves the
    // layout for later.
    if (getWidth() > 0 && getHeight() > 0)
    {
        const auto content = getContentBounds();
        layoutContent (content.getWidth(), content.getHeight());
        repaint();
    }
}

void TouchEnvelopeOverlay::layoutContent (int width, int height)
{
    const auto layout = EnvelopeOverlayLayout::compute (envelope.type.get(), width, height);

    envelope.setBounds (layout.envelope);
    // Only fields placed by the layout are moved; the others keep their old bounds and are hidden
    // by updateStages.
    for (const auto& placed : layout.fields)
        getField (placed.field).setBounds (layout.fieldBounds (placed.x));
    if (! layout.selector.isEmpty())
        decayFromSelector.setBounds (layout.selector);

    // The touch areas depend on what is visible as well as on the type, so hiding a field without
    // a new layout leaves the areas as they were.
    const auto areas = layout.touchAreas ([this] (Field f) { return getField (f).isVisible(); },
                                          decayFromSelector.isVisible());
    for (const auto& area : areas.fields)
        getFieldTarget (area.field).setBounds (area.bounds);
    if (! areas.decayFromStart.isEmpty() || ! areas.decayFromEnd.isEmpty())
    {
        decayFromStartTarget.setBounds (areas.decayFromStart);
        decayFromEndTarget.setBounds (areas.decayFromEnd);
    }
}
