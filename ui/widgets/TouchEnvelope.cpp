/*
 * Lets the user shape an envelope by dragging handles, one set of which serves all envelope types
 * while the type decides which are visible. The constructor wires each handle's value, dragging
 * and touched signals to layout, repaint and the per-index handleDragging and handleTouched
 * entries. Sizes come from resized(), which then lays the handles out. bindStageValues links the
 * handles both ways with a block of stage values, so a drag writes to the block and a change in
 * the block moves the handle.
 */
#include "ui/widgets/TouchEnvelope.h"

namespace S = TouchEnvelopeStages;

namespace
{
constexpr int horizontal = TouchDraggableHandle::horizontal;
constexpr int vertical = TouchDraggableHandle::vertical;
} // namespace

// Every handle is built whatever the type, so lookup by index and binding work for hidden ones
// too. The decay handle's label is picked here from the constructor argument: "D2" for DADDSR,
// where a first decay handle "D1" exists as well, otherwise "D".
TouchEnvelope::TouchEnvelope (Type typeToUse, Style styleToUse, const juce::String& nameToUse, float handleInterval,
                              float labelHeight)
    : type (typeToUse),
      style (styleToUse),
      name (nameToUse),
      delayHandle ("De", horizontal, 0, labelHeight, handleInterval, nullptr),
      attackHandle ("A", horizontal, 0, labelHeight, handleInterval, nullptr),
      holdHandle ("H", horizontal, 0, labelHeight, handleInterval, nullptr),
      decay1Handle ("D1", 0, 0, labelHeight, handleInterval),
      decayHandle (typeToUse == Type::DADDSR ? "D2" : "D", horizontal, 0, labelHeight, handleInterval, nullptr),
      sustainHandle ("S", vertical, 0, labelHeight, handleInterval, nullptr),
      fadeHandle ("F", vertical, 0, labelHeight, handleInterval, &fadeMapper),
      releaseHandle ("R", horizontal, 0, labelHeight, handleInterval, nullptr),
      attackShapeHandle ("", horizontal, 0, labelHeight, handleInterval, nullptr),
      decay1ShapeHandle ("S", vertical, 0, labelHeight, handleInterval, nullptr),
      decayShapeHandle ("", horizontal, 0, labelHeight, handleInterval, nullptr),
      releaseShapeHandle ("", horizontal, 0, labelHeight, handleInterval, nullptr),
      pitchLevel1Handle ("L", 0, 0, labelHeight, handleInterval),
      pitchDelayLevel2Handle ("D2", 0, 0, labelHeight, handleInterval),
      pitchAttackLevel3Handle ("A3", 0, 0, labelHeight, handleInterval),
      pitchDecaySustainHandle ("DS", 0, 0, labelHeight, handleInterval),
      pitchReleaseLevel5Handle ("R5", 0, 0, labelHeight, handleInterval),
      timeHandles { &delayHandle, &attackHandle, &holdHandle, &decayHandle, &sustainHandle, &fadeHandle, &releaseHandle },
      shapeHandles { &attackShapeHandle, &decay1ShapeHandle, &decayShapeHandle, &releaseShapeHandle },
      xyHandles { &decay1Handle,
                  &pitchLevel1Handle,
                  &pitchDelayLevel2Handle,
                  &pitchAttackLevel3Handle,
                  &pitchDecaySustainHandle,
                  &pitchReleaseLevel5Handle }
{
    // The shape handles are added first because JUCE puts later children in front: where handles
    // overlap, the stage handles are drawn above these and get the touch.
    for (auto* shape : shapeHandles)
        addChildComponent (*shape);
    addAndMakeVisible (delayHandle);
    addAndMakeVisible (attackHandle);
    addChildComponent (holdHandle);
    addChildComponent (decay1Handle);
    addAndMakeVisible (decayHandle);
    addChildComponent (sustainHandle);
    addChildComponent (fadeHandle);
    addChildComponent (releaseHandle);
    addChildComponent (pitchLevel1Handle);
    addChildComponent (pitchDelayLevel2Handle);
    addChildComponent (pitchAttackLevel3Handle);
    addChildComponent (pitchDecaySustainHandle);
    addChildComponent (pitchReleaseLevel5Handle);

    auto layoutAndRepaint = [this]
    {
        layoutHandles (false);
        repaint();
    };

    // The index is the handle's slot in handleDragging and handleTouched, so it must be the same
    // one getHandleComponent uses for that handle. The value itself is not passed on; onValue
    // reads what it needs from the handles.
    auto connectHandle = [this] (auto& handle, int index, std::function<void()> onValue)
    {
        handle.value.connect ([onValue] (const auto&) { onValue(); }, this);
        handle.dragging.connect ([this, index] (const bool& d) { handleDragging[(size_t) index].set (d); }, this);
        handle.touched.connect (
            [this, index] (const bool& t)
            {
                // Only the start of a touch is announced, while the repaint runs at both start and
                // end.
                if (t)
                    handleTouched[(size_t) index].emit();
                repaint();
            },
            this);
    };

    auto repaintOnly = [this] { repaint(); };

    connectHandle (delayHandle, delayIndex, layoutAndRepaint);
    connectHandle (attackHandle, attackIndex, layoutAndRepaint);
    connectHandle (holdHandle, holdIndex, layoutAndRepaint);
    connectHandle (decay1Handle, decay1Index, layoutAndRepaint);
    connectHandle (decayHandle, decayIndex, layoutAndRepaint);
    connectHandle (sustainHandle, sustainIndex,
                   [this, layoutAndRepaint]
                   {
                       // The centre is set before the layout so that the fade handle, which is
                       // built on fadeMapper, is placed with the new sustain value rather than the
                       // previous one.
                       if (type.get() == Type::ADSFR)
                           fadeMapper.centre.set (sustainHandle.value.get());
                       layoutAndRepaint();
                   });
    connectHandle (fadeHandle, fadeIndex, repaintOnly);
    connectHandle (releaseHandle, releaseIndex, layoutAndRepaint);
    connectHandle (attackShapeHandle, attackShapeIndex, repaintOnly);
    connectHandle (decay1ShapeHandle, decay1ShapeIndex, repaintOnly);
    connectHandle (decayShapeHandle, decayShapeIndex, repaintOnly);
    connectHandle (releaseShapeHandle, releaseShapeIndex, repaintOnly);
    connectHandle (pitchLevel1Handle, pitchLevel1Index, layoutAndRepaint);
    connectHandle (pitchDelayLevel2Handle, pitchDelayLevel2Index, layoutAndRepaint);
    connectHandle (pitchAttackLevel3Handle, pitchAttackLevel3Index, layoutAndRepaint);
    connectHandle (pitchDecaySustainHandle, pitchDecaySustainIndex, layoutAndRepaint);
    connectHandle (pitchReleaseLevel5Handle, pitchReleaseLevel5Index, layoutAndRepaint);

    // The direction is updated before the layout, so the handles are never laid out with the old
    // one.
    decayFromEnd.connect (
        [this, layoutAndRepaint] (const bool&)
        {
            updateDecayDirection();
            layoutAndRepaint();
        },
        this);
    fadeMapper.centre.connect ([this] (const float&) { layoutHandles (false); }, this);

    // This overrides the visibility given when the children were added, so the type alone decides
    // what is shown from here on.
    updateHandleVisibility();
    updateDecayDirection();
    layoutHandles (false);
    if (type.get() == Type::ADSFR)
        fadeMapper.centre.set (sustainHandle.value.get());

    // JUCE does not draw what lies behind an opaque component, so painting has to cover the whole
    // bounds.
    setOpaque (true);
}

TouchEnvelope::~TouchEnvelope() = default;

// Reads the type once per call, so a change of type shows only after this has run again.
void TouchEnvelope::updateHandleVisibility()
{
    const auto t = type.get();
    delayHandle.setVisible (S::hasDelay (t));
    attackHandle.setVisible (S::hasAttackAndDecay (t));
    holdHandle.setVisible (S::hasHold (t));
    decay1Handle.setVisible (S::hasDecay1 (t));
    decayHandle.setVisible (S::hasAttackAndDecay (t));
    sustainHandle.setVisible (S::hasSustain (t));
    fadeHandle.setVisible (S::hasFade (t));
    releaseHandle.setVisible (S::hasRelease (t));
    // The attack, decay and release shape handles appear only for types without a first decay
    // stage, even if the type has those shapes.
    attackShapeHandle.setVisible (S::hasAttackShape (t) && ! S::hasDecay1 (t));
    // Hidden for every type, but still connected and bound, so its value keeps taking part in
    // repainting and in the stage values.
    decay1ShapeHandle.setVisible (false);
    decayShapeHandle.setVisible (S::hasDecayShape (t) && ! S::hasDecay1 (t));
    releaseShapeHandle.setVisible (S::hasReleaseShape (t) && ! S::hasDecay1 (t));
    for (auto* pitch : { &pitchLevel1Handle, &pitchDelayLevel2Handle, &pitchAttackLevel3Handle,
                         &pitchDecaySustainHandle, &pitchReleaseLevel5Handle })
        pitch->setVisible (S::isPitch (t));
}

// Only the AD type can be reversed; for any other type decayFromEnd has no effect on the
// direction.
void TouchEnvelope::updateDecayDirection()
{
    const bool reversed = type.get() == Type::AD && decayFromEnd.get();
    decayHandle.setDirection (reversed ? TouchDraggableHandle::inverted : TouchDraggableHandle::normal);
}

// Returns hidden handles as well, and nullptr for an unknown index. The handles are members of the
// envelope, so the caller must not delete them.
juce::Component* TouchEnvelope::getHandleComponent (int index) noexcept
{
    switch (index)
    {
        case delayIndex: return &delayHandle;
        case attackIndex: return &attackHandle;
        case holdIndex: return &holdHandle;
        case decay1Index: return &decay1Handle;
        case decayIndex: return &decayHandle;
        case sustainIndex: return &sustainHandle;
        case fadeIndex: return &fadeHandle;
        case releaseIndex: return &releaseHandle;
        case attackShapeIndex: return &attackShapeHandle;
        case decay1ShapeIndex: return &decay1ShapeHandle;
        case decayShapeIndex: return &decayShapeHandle;
        case releaseShapeIndex: return &releaseShapeHandle;
        case pitchLevel1Index: return &pitchLevel1Handle;
        case pitchDelayLevel2Index: return &pitchDelayLevel2Handle;
        case pitchAttackLevel3Index: return &pitchAttackLevel3Handle;
        case pitchDecaySustainIndex: return &pitchDecaySustainHandle;
        case pitchReleaseLevel5Index: return &pitchReleaseLevel5Handle;
        default: return nullptr;
    }
}

void TouchEnvelope::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // With no area the handles keep their earlier sizes and positions.
    if (width == 0 || height == 0)
        return;

    // A handleWidth or handleHeight of 0 means a share of the component's size, cut to whole
    // pixels: at 400 x 200 this gives w = 52 (from 52.8) and h = 32 (from 32.4).
    const auto w = handleWidth != 0 ? handleWidth : (int) ((float) width * 0.132f);
    const auto h = handleHeight != 0 ? handleHeight : (int) ((float) height * 0.162f);

    for (auto* handle : { &delayHandle, &attackHandle, &holdHandle, &decayHandle, &releaseHandle })
        handle->setSize (w, h);
    // The vertical handles swap the two measures, so in the same example they are 32 wide and 52
    // high.
    sustainHandle.setSize (h, w);
    fadeHandle.setSize (h, w);
    for (auto* shape : shapeHandles)
        shape->setSize (w, h);
    for (auto* xy : xyHandles)
    {
        // Handles moving on both axes get a square of side w, while their images take h as fixed
        // size: 52 x 52 with 32 in the example.
        xy->setSize (w, w);
        xy->image.getImageComponent().fixedSize = (float) h;
        xy->image.getHighlightComponent().fixedSize = (float) h;
    }

    layoutHandles (true);
}

//==============================================================================
void TouchEnvelope::bindStageValues (EnvelopeStageValues& values)
{
    // The connections made below hold references to the fields of values, so the block must
    // outlive them.
    bindOneAxis (delayHandle, values.delay);
    bindOneAxis (attackHandle, values.attack);
    bindOneAxis (holdHandle, values.hold);
    bindTwoAxis (decay1Handle, &values.decay1, values.level1);
    bindOneAxis (decayHandle, values.decay);
    bindOneAxis (sustainHandle, values.sustain);
    bindOneAxis (fadeHandle, values.fade);
    bindOneAxis (releaseHandle, values.release);
    bindOneAxis (attackShapeHandle, values.attackShape);
    bindOneAxis (decay1ShapeHandle, values.decay1Shape);
    bindOneAxis (decayShapeHandle, values.decayShape);
    bindOneAxis (releaseShapeHandle, values.releaseShape);
    // The first pitch level has no time, so only the vertical coordinate of this handle is stored.
    bindTwoAxis (pitchLevel1Handle, nullptr, values.pitchLevel1);
    bindTwoAxis (pitchDelayLevel2Handle, &values.pitchDelay, values.pitchLevel2);
    bindTwoAxis (pitchAttackLevel3Handle, &values.pitchAttack, values.pitchLevel3);
    bindTwoAxis (pitchDecaySustainHandle, &values.pitchDecay, values.pitchSustain);
    bindTwoAxis (pitchReleaseLevel5Handle, &values.pitchRelease, values.pitchLevel5);
}

// Both directions are connected before the first transfer, so the starting value set at the end
// also runs the handle's listeners. If constrain alters it, the altered value is written back to
// p.
void TouchEnvelope::bindOneAxis (OneAxisHandle& handle, EnvelopeStageValues::FloatValue& p)
{
    handle.value.connect ([&p] (const float& v) { p.set (v); }, this);
    p.connect (
        [&handle] (const float& v)
        {
            // During a drag the finger wins and incoming values are dropped. They are not applied
            // later: the handle follows p again only at its next change.
            if (! handle.dragging.get())
                handle.value.set (handle.constrain (v));
        },
        this);

    // The stored value takes precedence over the handle's initial one, unless the handle is being
    // dragged at this moment.
    if (! Detail::sameValue (handle.value.get(), p.get()) && ! handle.dragging.get())
        handle.value.set (handle.constrain (p.get()));
}

void TouchEnvelope::bindTwoAxis (TwoAxisHandle& handle, EnvelopeStageValues::FloatValue* time,
                                 EnvelopeStageValues::FloatValue& level)
{
    // The block's values reach the handle before the handle's point is written back, so a tie never
    // overwrites the other coordinate's stored value with the handle's old one.
    if (time != nullptr)
    {
        // A new time replaces x and keeps the y the handle has at that moment. Unlike the one-axis
        // binding, this also applies during a drag.
        time->connect (
            [&handle] (const float& t) {
                handle.value.set (handle.constrain ({ t, handle.value.get().y }));
            },
            this);
        handle.value.set (handle.constrain ({ time->get(), handle.value.get().y }));
        handle.valueEdited.emit (handle.value.get());
    }

    level.connect (
        [&handle] (const float& l) {
            handle.value.set (handle.constrain ({ handle.value.get().x, l }));
        },
        this);
    // Nothing writes back yet, so a level or time that constrain alters here keeps its stored
    // value until the handle next changes.
    handle.value.set (handle.constrain ({ handle.value.get().x, level.get() }));
    handle.valueEdited.emit (handle.value.get());

    // Connected last for a reason. With a stored time of 0.3 and level of 0.8 and a handle at (0,
    // 0), the steps above go through (0.3, 0) to (0.3, 0.8), if constrain leaves these as they
    // are. Connected earlier, this listener would have stored the level 0 of the middle step over
    // 0.8.
    handle.value.connect (
        [time, &level] (const juce::Point<float>& pt)
        {
            if (time != nullptr)
                time->set (pt.x);
            level.set (pt.y);
        },
        this);
}
