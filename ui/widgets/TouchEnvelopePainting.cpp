/*
 * Draws the envelope from the positions and values of its handles, so the layout must be up to
 * date before a paint. One pass traces the curve for the current type, closes a copy of it into an
 * outline, fills that, and fills it again in the highlight colour within the strip of the touched
 * stage. The curve, the scale marks and the optional header go on top. The trace also hands back
 * where the sustain ends, since no handle sits at that point and the highlight needs it.
 */
#include "ui/lookandfeel/Fonts.h"
#include "ui/widgets/ComponentCentre.h"
#include "ui/widgets/EnvelopeCurvePath.h"
#include "ui/widgets/TouchEnvelope.h"

#include <cmath>

namespace
{
// A default-constructed colour has an ARGB value of zero and counts as not set, which is how the
// fill and the highlight are switched off. A transparent colour with other components left in it
// still counts as set.
bool isSet (juce::Colour c) noexcept
{
    return c.getARGB() != 0;
}

} // namespace

void TouchEnvelope::paintBelowFocusRing (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // The frame is inset by half a handle at the left, right and bottom, so that its edges match
    // the centres of handles at the ends of their travel.
    const CurveFrame frame { (float) (int) ((float) attackHandle.getWidth() * 0.5f), 0.0f,
                             (float) (getWidth() - attackHandle.getWidth() / 2),
                             (float) (getHeight() - sustainHandle.getHeight() / 2) };
    juce::Path curve;
    const auto marks = traceCurve (curve, frame);
    const auto outline = outlineUnder (curve, frame);

    if (isSet (fillColour))
    {
        g.setColour (fillColour);
        g.fillPath (outline);
    }
    if (isSet (highlightColour))
        paintHighlight (g, outline, frame, marks);

    // Stroked after both fills so that they do not cover the line.
    g.setColour (lineColour);
    g.strokePath (curve, juce::PathStrokeType ((float) lineWidth));

    paintScaleMarks (g);
    if (style == Style::WithHeader)
        paintHeader (g, getWidth(), getHeight());
}

TouchEnvelope::CurveMarks TouchEnvelope::traceCurve (juce::Path& curve, const CurveFrame& frame) const
{
    EnvelopeCurvePath c (curve, (float) getWidth());
    // Defaults for the types whose trace sets no mark: the right end stands in for a release
    // start, and the zero is read for Pitch alone, which replaces it.
    CurveMarks marks { frame.x2, 0.0f };
    switch (type.get())
    {
        case Type::AD: traceAttackDecayCurve (c, frame); break;
        case Type::AHDS:
        case Type::AHDSR:
        case Type::ADSR:
        case Type::ADSFR: marks.releaseStart = traceSustainingCurve (c, frame); break;
        case Type::Pitch: marks.pitchSustainEnd = tracePitchCurve (c); break;
        case Type::DADDSR:
        case Type::DADSR:
        case Type::DAHDSR: marks.releaseStart = traceDelayedCurve (c, frame); break;
        default: break;
    }
    return marks;
}

float TouchEnvelope::mirrorAboutSustain (float x) const
{
    // Works out to twice the sustain column minus x, so a sustain at 240 sends 200 to 280. The
    // layout places the release by the same mirroring.
    const auto xs = (float) (int) centreX (sustainHandle);
    return 2.0f * (xs - x) + x;
}

void TouchEnvelope::traceAttackDecayCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const
{
    const auto& A = attackHandle;
    const auto& D = decayHandle;
    c.start (frame.x1, frame.y2);
    c.quadratic (centreX (A), centreY (A), attackShapeHandle.value.get());
    // Taken from the end, the decay is a level stretch from the peak to its handle and then a fall
    // to the right edge. Otherwise it falls from the peak straight to the handle.
    if (decayFromEnd.get())
    {
        c.line (centreX (D), centreY (A));
        c.quadratic (frame.x2, centreY (D), decayShapeHandle.value.get());
    }
    else
    {
        c.quadratic (centreX (D), centreY (D), decayShapeHandle.value.get());
    }
}

float TouchEnvelope::traceSustainingCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const
{
    const auto t = type.get();
    const auto& A = attackHandle;
    const auto& D = decayHandle;
    const auto& S = sustainHandle;
    const auto& Hd = holdHandle;
    const auto& R = releaseHandle;
    const float s = S.value.get();
    const bool hold = t == Type::AHDS || t == Type::AHDSR;
    const auto holdH = hold ? (float) Hd.getHeight() : 0.0f;
    c.start (frame.x1, frame.y2);
    c.quadratic (centreX (A), centreY (A), attackShapeHandle.value.get());
    if (hold)
        c.line (centreX (Hd), c.current().y);
    // Takes off the drop that layoutSustainingHandles added to the handle's row, so the decay ends
    // at the sustain level and not at the handle's centre. At level 0.5 with a handle 40 high and
    // no hold, both shifts are 20.
    c.quadratic (centreX (D), (float) (D.getY() + D.getHeight() / 2) - ((float) A.getHeight() + holdH) * s,
                 decayShapeHandle.value.get());
    // Must be read while the decay's end is still the current point; the segments drawn next move
    // it.
    const auto r0 = mirrorAboutSustain (c.current().x);

    auto yEnd = centreY (S);
    if (t == Type::ADSFR)
    {
        // The fade handle's area is one release handle shorter than the graph, and this makes up
        // for it. The curve runs a full handle height below the handle's centre at fade 0, exactly
        // through it at 1, and (1 - s) of a handle height below at 0.5. With s at 0.25 and a
        // height of 40, that middle value is 30.
        const auto f = fadeHandle.value.get();
        const auto k = f < 0.5f ? s : 1.0f - s;
        const auto rh = (float) R.getHeight();
        yEnd = centreY (fadeHandle) - ((s - 1.0f) * rh + (2.0f * rh * f - rh) * k);
    }

    // Without a release, the sustain runs on to the right edge.
    if (t == Type::AHDS)
    {
        c.line (frame.x2, yEnd);
    }
    else
    {
        c.line (r0, yEnd);
        c.quadratic (centreX (R), centreY (R), releaseShapeHandle.value.get());
    }
    return r0;
}

float TouchEnvelope::tracePitchCurve (EnvelopeCurvePath& c) const
{
    const auto& L = pitchLevel1Handle;
    const auto& DS = pitchDecaySustainHandle;
    const auto& R5 = pitchReleaseLevel5Handle;
    // The end of the flat sustain, which is where the release handle's centre sits at time zero
    // when the handles are equally wide. With an area of 120, handles of 40 and a decay centre of
    // 260, it is 340.
    const auto xs2 = centreX (DS) + (float) DS.getValueArea().getWidth() - (float) R5.getWidth();
    c.start (centreX (L), centreY (L));
    c.line (centreX (pitchDelayLevel2Handle), centreY (pitchDelayLevel2Handle));
    c.line (centreX (pitchAttackLevel3Handle), centreY (pitchAttackLevel3Handle));
    c.line (centreX (DS), centreY (DS));
    c.line (xs2, centreY (DS));
    c.line (centreX (R5), centreY (R5));
    return xs2;
}

float TouchEnvelope::traceDelayedCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const
{
    const auto t = type.get();
    const auto& A = attackHandle;
    const auto& D = decayHandle;
    const auto& De = delayHandle;
    const auto& D1 = decay1Handle;
    const auto& Hd = holdHandle;
    const float s = sustainHandle.value.get();
    const bool daddsr = t == Type::DADDSR;
    const bool dahdsr = t == Type::DAHDSR;
    // DADDSR bends its segments with the power curve, the other delayed types with the quadratic
    // one.
    const auto segment = [&] (float x, float y, float shape)
    {
        if (daddsr)
            c.power (x, y, shape);
        else
            c.quadratic (x, y, shape);
    };

    c.start (frame.x1, frame.y2);
    c.line (centreX (De), centreY (De));
    segment (centreX (A), centreY (A), attackShapeHandle.value.get());
    if (dahdsr)
        c.line (centreX (Hd), c.current().y);
    if (daddsr)
    {
        // Stretches the handle's shortened travel back to the full height: up one attack row at
        // level 1, down one delay row at level 0. With handles 40 high and a level of 0.25, the
        // point lies 10 up and 30 down, so 20 below the centre.
        const auto l1 = D1.value.get().y;
        segment (centreX (D1), centreY (D1) - (float) A.getHeight() * l1 + (1.0f - l1) * (float) De.getHeight(),
                 decay1ShapeHandle.value.get());
    }
    // These are the offsets layoutDelayedHandles put into the decay handle's row, taken back so
    // that the curve meets the sustain level.
    const auto holdH = dahdsr ? (float) Hd.getHeight() : 0.0f;
    const auto k = daddsr ? (1.0f - s) * (float) De.getHeight() : 0.0f;
    segment (centreX (D), centreY (D) - (((float) A.getHeight() + holdH) * s - k), decayShapeHandle.value.get());
    const auto r0 = mirrorAboutSustain (c.current().x);
    c.line (r0, centreY (sustainHandle));
    segment (centreX (releaseHandle), centreY (releaseHandle), releaseShapeHandle.value.get());
    return r0;
}

juce::Path TouchEnvelope::outlineUnder (const juce::Path& curve, const CurveFrame& frame) const
{
    // Works on a copy, because the closing lines must not show up when the curve itself is
    // stroked.
    juce::Path outline (curve);
    // Pitch levels are filled towards a horizontal line across the graph, so parts of the curve
    // above and below it both get an area. The other types are closed along the baseline.
    if (type.get() == Type::Pitch)
    {
        const auto m = (float) (getHeight() - graphTop()) * 0.5f;
        outline.lineTo (centreX (pitchReleaseLevel5Handle), m);
        outline.lineTo ((float) pitchLevel1Handle.getWidth() * 0.5f, m);
    }
    else
    {
        outline.lineTo (frame.x2, frame.y2);
        outline.lineTo (frame.x1, frame.y2);
    }
    outline.closeSubPath();
    return outline;
}

void TouchEnvelope::paintHighlight (juce::Graphics& g, const juce::Path& outline, const CurveFrame& frame,
                                    CurveMarks marks) const
{
    const auto strip = highlightStrip (frame.x1, frame.x2, marks.releaseStart, marks.pitchSustainEnd);
    // No touched stage, or one of no width, leaves nothing to highlight.
    if (strip.getWidth() <= 0)
        return;
    // Restores the clip region on return, without which the curve and marks drawn later would be
    // cut to the strip.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (strip.getX(), (int) frame.y1, strip.getWidth(), (int) (frame.y1 + frame.y2));
    g.setColour (highlightColour);
    g.fillPath (outline);
}

void TouchEnvelope::paintScaleMarks (juce::Graphics& g) const
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto& S = sustainHandle;
    // Both styles start at the centre of a sustain handle in its top position, so the marks line
    // up with the handle's range.
    const auto scaleTop = style == Style::WithHeader ? (float) ((H * 276) / 1000) : (float) (S.getHeight() / 2);
    const auto mx = (float) W * 0.03f;
    // Fifteen steps make sixteen marks. Without a header, a height of 340 and a handle of 40 put
    // the first mark at 20, the last at 320 and the rest 20 apart.
    const auto step = ((float) (H - S.getHeight() / 2) - scaleTop) / 15.0f;
    const auto drawTicks = [&] (float y, int length)
    {
        // Two adjacent rows make the mark two pixels thick.
        for (const auto row : { (int) y, (int) (y + 1.0f) })
        {
            g.drawHorizontalLine (row, mx, mx + (float) length);
            g.drawHorizontalLine (row, (float) W - mx - (float) length, (float) W - mx);
        }
    };

    g.setColour (scaleColour);
    for (int i = 0; i <= 15; ++i)
        drawTicks ((float) i * step + scaleTop, W / 100);
    // One shorter mark halfway between each pair of main marks, hence one fewer than those.
    if (showMinorScaleMarks)
        for (int i = 0; i <= 14; ++i)
            drawTicks ((float) i * step + step * 0.5f + scaleTop, (W / 100) / 2);
}

juce::Rectangle<int> TouchEnvelope::highlightStrip (float x1, float x2, float r0, float xs2) const
{
    const auto t = type.get();
    const auto& A = attackHandle;
    const auto& D = decayHandle;
    const auto& Hd = holdHandle;
    // Only x and width matter to the caller, so the height is a dummy 1. If the end lies before
    // the start the width turns negative, which the caller treats as empty.
    const auto span = [] (float from, float to) { return juce::Rectangle<int> ((int) from, 0, (int) (to - from), 1); };
    const auto strip = [] (int x, int w) { return juce::Rectangle<int> (x, 0, w, 1); };

    switch (t)
    {
        // The tests run in stage order and the first match wins, so with several handles touched
        // the earliest stage is highlighted. The attack area starts at x 0, so the handle's x is
        // also the stage's width: a 40 wide handle at 100 gives a strip from 20 to 120.
        case Type::AD:
            if (attackHandle.touched.get() || attackShapeHandle.touched.get())
                return strip ((int) x1, A.getX());
            if (decayHandle.touched.get() || decayShapeHandle.touched.get())
                return strip ((int) centreX (A), (int) x2 - A.getX());
            return {};

        case Type::AHDS:
        case Type::AHDSR:
        case Type::ADSR:
        case Type::ADSFR:
        {
            const bool hold = t == Type::AHDS || t == Type::AHDSR;
            const bool release = t != Type::AHDS;
            if (attackHandle.touched.get() || attackShapeHandle.touched.get())
                return strip ((int) ((float) A.getWidth() * 0.5f), A.getX());
            if (hold && holdHandle.touched.get())
                return strip ((int) centreX (A), Hd.getX() - A.getX());
            if (decayHandle.touched.get() || decayShapeHandle.touched.get())
                return span (hold ? centreX (Hd) : centreX (A), centreX (D));
            // The sustain ends at the fade handle's column in ADSFR, at the release start in the
            // other types with a release, and at the right edge in AHDS.
            if (sustainHandle.touched.get() || fadeHandle.touched.get())
                return span (centreX (D), t == Type::ADSFR ? centreX (fadeHandle) : (release ? r0 : x2));
            if (releaseHandle.touched.get() || releaseShapeHandle.touched.get())
                return span (r0, x2);
            return {};
        }

        case Type::Pitch:
            if (pitchLevel1Handle.touched.get())
                return strip ((int) ((float) pitchLevel1Handle.getWidth() * 0.5f), pitchDelayLevel2Handle.getX());
            // An inner level is the end of one segment and the start of the next, so touching it
            // highlights both.
            if (pitchDelayLevel2Handle.touched.get())
                return span (centreX (pitchLevel1Handle), centreX (pitchAttackLevel3Handle));
            if (pitchAttackLevel3Handle.touched.get())
                return span (centreX (pitchDelayLevel2Handle), centreX (pitchDecaySustainHandle));
            if (pitchDecaySustainHandle.touched.get())
                return span (centreX (pitchAttackLevel3Handle), xs2);
            if (pitchReleaseLevel5Handle.touched.get())
                return span (xs2, centreX (pitchReleaseLevel5Handle));
            return {};

        default: return {};
    }
}

void TouchEnvelope::paintHeader (juce::Graphics& g, int width, int height)
{
    // Uses the same 3 % side margin as the scale marks, so the name lines up with them.
    const auto mx = (float) width * 0.03f;
    const auto tw = (float) width - 2.0f * mx;
    g.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 20.0f / Fonts::titilliumHeightToPoints));
    g.setColour (TouchColours::EnvelopeColours::drawing);
    // The name takes the band from 9 % to 14 % of the height, clear of the highest scale mark at
    // 27.6 %. With a height of 500 that is 45 to 70, against a mark at 138.
    g.drawText (name, (int) mx, (height * 9) / 100, (int) tw, (height * 5) / 100, juce::Justification::left, false);
}
