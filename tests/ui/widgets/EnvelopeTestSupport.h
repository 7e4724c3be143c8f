#pragma once

#include "ui/widgets/TouchDraggable.h"

namespace vantor::test
{
// Presses `draggable` at its centre, drags the touch by (dx, dy) screen pixels and, unless told not to,
// releases it: the records a finger would produce, fed to the draggable's own gesture processor.
inline void dragBy (TouchDraggable& draggable, int dx, int dy, bool release = true)
{
    const auto centre = draggable.getLocalBounds().getCentre().toFloat();
    const auto down = draggable.localPointToGlobal (centre).toInt();
    auto& processor = draggable.getGesturesProcessor();

    auto event = TouchEvent::at (draggable, centre, 0, down);
    processor.handlePress (event);

    event.screenPosition = down + juce::Point<int> (dx, dy);
    processor.handleDrag (event);

    if (release)
        processor.handleRelease (event);
}
} // namespace vantor::test
