#pragma once

#include "ui/widgets/TouchDraggable.h"
#include "ui/widgets/TouchImageComponents.h"

// The picture of an envelope handle: its symbol with the label, swapped for a highlighted symbol with
// direction arrows while it is pressed. Owns both faces.
class HandleImage : public TouchDrawable
{
public:
    HandleImage (const juce::String& label, TouchEnvelopeHandleImageComponent* normalFace,
                 TouchEnvelopeHandleHighlightImageComponent* pressedFace);

    TouchEnvelopeHandleImageComponent& getImageComponent() noexcept { return *normalFace; }
    TouchEnvelopeHandleHighlightImageComponent& getHighlightComponent() noexcept { return *pressedFace; }

    void setShowsLeftArrow (bool shows);
    void setShowsRightArrow (bool shows);
    void setShowsUpArrow (bool shows);
    void setShowsDownArrow (bool shows);

private:
    TouchEnvelopeHandleImageComponent* normalFace;
    TouchEnvelopeHandleHighlightImageComponent* pressedFace;
};

// A handle of the envelope editor: a one-axis (TouchDraggableHandle) or two-axis (TouchDraggableXYHandle)
// draggable with a picture, a touched flag and arrows that point only where it can still move.
template <typename Base>
class TouchEnvelopeHandle : public Base
{
public:
    // The constructors are templates so that the class's explicit instantiations (in the .cpp) leave out the one
    // whose base does not match: clang 14 instantiates a constrained member that is not a template regardless.

    // One-axis handle.
    template <typename B = Base>
    TouchEnvelopeHandle (const juce::String& label, int orientation, int direction, float labelHeight, float interval,
                         HandleValueMapper* mapper) requires std::is_same_v<B, TouchDraggableHandle>;

    // Two-axis handle.
    template <typename B = Base>
    TouchEnvelopeHandle (const juce::String& label, int xReversed, int yReversed, float labelHeight,
                         float interval) requires std::is_same_v<B, TouchDraggableXYHandle>;

    ~TouchEnvelopeHandle() override;

    void resized() override;
    void setValueArea (const juce::Rectangle<int>& area) override;
    using TouchDraggable::setValueArea;
    void touchPressed (const TouchEvent&) override;
    void touchReleased (const TouchEvent&) override;
    void touchDragged (const TouchDragInfo& info) override;
    void valueChanged() override;

    const juce::String& getLabel() const noexcept { return label; }

    // True while a touch on the handle lasts.
    Property<bool, LockingPolicies::UIThreadOnly> touched { false };

private:
    juce::String label;

public:
    HandleImage image;

private:
    void finishConstruction (float interval);
    void updateArrows();
};

using TouchEnvelopeOneAxisHandle = TouchEnvelopeHandle<TouchDraggableHandle>;
using TouchEnvelopeTwoAxisHandle = TouchEnvelopeHandle<TouchDraggableXYHandle>;

extern template class TouchEnvelopeHandle<TouchDraggableHandle>;
extern template class TouchEnvelopeHandle<TouchDraggableXYHandle>;
