#include "ui/widgets/TouchEnvelope.h"

void TouchEnvelope::paintBelowFocusRing (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void TouchEnvelope::paintHeader (juce::Graphics& g, int width, int height)
{
    (void) g;
    (void) width;
    (void) height;
}
