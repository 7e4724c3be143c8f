#pragma once

#include <juce_graphics/juce_graphics.h>

// Builds an envelope's curve segment by segment onto a path. Points that are not finite numbers are left
// out, so a broken value never poisons the path.
class EnvelopeCurvePath
{
public:
    // `widthLimit`: the most pixels a stepped segment may span (the editor's width).
    EnvelopeCurvePath (juce::Path& path, float widthLimit);

    void start (float x, float y);
    void line (float x, float y);

    // A quadratic curve to (x, y) whose control point is pulled towards (P.x, y) for shape 0 and towards
    // (x, P.y) for shape 1, P the current point; shape 0.5 is a straight line.
    void quadratic (float x, float y, float shape);

    // A power curve to (x, y) drawn as one line per horizontal pixel; the larger the shape, the earlier the
    // change. The stepped part spans at most the width limit; a segment that does not go right is a line.
    void power (float x, float y, float shape);

    juce::Point<float> current() const { return path.getCurrentPosition(); }
    bool hasStarted() const noexcept { return started; }

private:
    juce::Path& path;
    float maxSpan;
    bool started = false;
};
