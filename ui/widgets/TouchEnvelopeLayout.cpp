/*
 * Turns the component's size and the current stage values into the rectangle in which each handle
 * may travel. layoutHandles picks a routine by envelope type, and that routine works through the
 * stages in time order, reading back positions it has just set. The sustain level then shifts the
 * decay handle's row, and the release area follows from the decay and sustain columns. Shape
 * tracks are fitted between handles already in place, so moving a call up or down can make it read
 * stale positions. The painting code undoes the row offsets made here, so the two must change
 * together.
 */
#include "ui/widgets/ComponentCentre.h"
#include "ui/widgets/TouchEnvelope.h"

#include <algorithm>

// The handles' value areas. Setting an area places the handle for its value at once, so each stage's area
// is computed from where the previous stage's handle now sits: every stage starts where the one before it
// ends. Areas of the leading handles (the first stage and the sustain column) are set only on a resize.

namespace
{
template <typename Handle>
void setArea (Handle& handle, int x, int y, int w, int h)
{
    handle.setValueArea (juce::Rectangle<int> (x, y, w, h));
}

// Keeps the row and size of the last area, so a full setArea must have come before; setAreaY
// relies on the same.
template <typename Handle>
void setAreaX (Handle& handle, int x)
{
    const auto& a = handle.getValueArea();
    setArea (handle, x, a.getY(), a.getWidth(), a.getHeight());
}

template <typename Handle>
void setAreaY (Handle& handle, int y)
{
    const auto& a = handle.getValueArea();
    setArea (handle, a.getX(), y, a.getWidth(), a.getHeight());
}

// A shape handle rides a horizontal track from start to end, inset by a fifteenth of the span at each end.
void setShapeTrack (TouchEnvelope::OneAxisHandle& handle, int start, int end, int y)
{
    // A span of 150 gives an inset of 10 and a track 130 wide. When the span is shorter than the
    // handle, the track is still one handle wide, which leaves the handle no room to move.
    const auto span = end - start;
    const auto inset = span / 15;
    setArea (handle, start + inset, y, std::max (handle.getWidth(), span - 2 * inset), handle.getHeight());
}
} // namespace

int TouchEnvelope::graphTop() const
{
    // Starting half a sustain handle above the 27.6 % line puts the centre of a handle at the top
    // exactly on the highest scale mark. With a height of 500 and a handle 40 high, the graph
    // starts at 138 - 20 = 118.
    return style == Style::WithHeader ? (getHeight() * 276) / 1000 - sustainHandle.getHeight() / 2 : 0;
}

void TouchEnvelope::layoutHandles (bool includeLeading)
{
    switch (type.get())
    {
        case Type::AD: layoutAttackDecayHandles (includeLeading); break;
        case Type::AHDS:
        case Type::AHDSR:
        case Type::ADSR:
        case Type::ADSFR: layoutSustainingHandles (includeLeading); break;
        case Type::Pitch: layoutPitchHandles(); break;
        case Type::DADDSR:
        case Type::DADSR:
        case Type::DAHDSR: layoutDelayedHandles (includeLeading); break;
        default: break;
    }
}

// --- Shape handles -----------------------------------------------------------------------------------

int TouchEnvelope::attackShapeY() const
{
    // Halfway between the attack handle's centre and the baseline, which lies half a sustain
    // handle above the bottom. With a height of 400, an attack handle 40 high at y 0, a sustain
    // handle 40 high and a shape handle 20 high, the row is 200 - 10 = 190.
    const auto& A = attackHandle;
    const auto& S = sustainHandle;
    return (int) ((((float) A.getHeight() * 0.5f + (float) A.getY() + (float) getHeight()) - (float) S.getHeight() * 0.5f)
                      * 0.5f
                  - (float) (decayShapeHandle.getHeight() / 2));
}

void TouchEnvelope::layoutAttackShape()
{
    const auto& A = attackHandle;
    const auto w = attackShapeHandle.getWidth();
    // The track runs from the attack's starting centre to its present centre, plus half a shape
    // handle at both ends. With the area at x 0, a 40 wide attack handle at x 100 and a 20 wide
    // shape handle, it goes from 10 to 130 before the inset.
    const auto start = A.getValueArea().getX() + (A.getWidth() - w) / 2;
    const auto end = (int) ((float) A.getWidth() * 0.5f + (float) A.getX()) + w / 2;
    setShapeTrack (attackShapeHandle, start, end, attackShapeY());
}

void TouchEnvelope::layoutDecayShape()
{
    const auto t = type.get();
    const auto& D = decayHandle;
    const auto w = decayShapeHandle.getWidth();
    const auto& area = D.getValueArea();
    int start = 0;
    int end = 0;
    // Drawn from the right end, the decay begins at its handle and ends at the area's right edge;
    // otherwise it begins at the area's left edge and ends at the handle.
    if (t == Type::AD && decayFromEnd.get())
    {
        start = (int) (centreX (D) - (float) (w / 2));
        end = area.getX() - (D.getWidth() - w) / 2 + area.getWidth();
    }
    else
    {
        start = (D.getWidth() - w) / 2 + area.getX();
        end = (int) ((float) D.getWidth() * 0.5f + (float) D.getX()) + w / 2;
    }
    // Outside AD the row lies midway between the attack and sustain centres, so the sustain handle
    // must be placed before this is called.
    const auto y = t == Type::AD
                       ? attackShapeY()
                       : (int) (((centreY (sustainHandle) + centreY (attackHandle)) - (float) decayShapeHandle.getHeight())
                                * 0.5f);
    setShapeTrack (decayShapeHandle, start, end, y);
}

void TouchEnvelope::layoutReleaseShape()
{
    // Reads the positions of both the release and the sustain handle, so it must run after their
    // areas are set.
    const auto& R = releaseHandle;
    const auto w = releaseShapeHandle.getWidth();
    const auto start = R.getValueArea().getX() + (R.getWidth() - w) / 2;
    const auto end = (int) ((float) R.getWidth() * 0.5f + (float) R.getX()) + w / 2;
    setShapeTrack (releaseShapeHandle, start, end,
                   (int) (((centreY (R) + centreY (sustainHandle)) - (float) decayShapeHandle.getHeight()) * 0.5f));
}

// --- The types ---------------------------------------------------------------------------------------

void TouchEnvelope::layoutAttackDecayHandles (bool includeLeading)
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto top = graphTop();
    auto& A = attackHandle;
    auto& S = sustainHandle;
    // Half the width plus half a handle, so that the centres can just meet in the middle. With a
    // width of 400 and a handle of 40 this is 220: the attack's centre runs from 20 to 200 and a
    // decay taken from the end from 200 to 380.
    const auto aw = (A.getWidth() + W) / 2;
    if (includeLeading)
    {
        setArea (A, 0, top + (S.getHeight() - A.getHeight()) / 2, aw, A.getHeight());
        setArea (S, W - (A.getWidth() + S.getWidth()) / 2, top, S.getWidth(), H - top);
    }
    layoutAttackShape();
    setArea (decayHandle, decayFromEnd.get() ? W - aw : A.getX(),
             H - decayHandle.getHeight() - (S.getHeight() - A.getHeight()) / 2, aw, A.getHeight());
    layoutDecayShape();
}

void TouchEnvelope::layoutSustainingHandles (bool includeLeading)
{
    const auto t = type.get();
    const auto W = getWidth();
    const auto H = getHeight();
    const auto top = graphTop();
    auto& A = attackHandle;
    auto& D = decayHandle;
    auto& S = sustainHandle;
    auto& Hd = holdHandle;
    auto& R = releaseHandle;

    // The handle's own width is part of the area, so the travel is what remains. With a width of
    // 440 and handles of 40, AHDS gets 140 (travel 100), AHDSR 117 (travel 77) and the others 130
    // (travel 90).
    int aw = 0;
    if (t == Type::AHDS)
        aw = (3 * A.getWidth() + W) / 4;
    else if (t == Type::AHDSR)
        aw = (int) (((float) W - (float) A.getWidth() * 1.3f) / 5.0f + (float) A.getWidth());
    else
        aw = A.getWidth() / 2 + W / 4;

    const bool hold = TouchEnvelopeStages::hasHold (t);
    const auto ay = top + (S.getHeight() - A.getHeight()) / 2;

    if (includeLeading)
        setArea (A, 0, ay, aw, A.getHeight());
    if (TouchEnvelopeStages::hasAttackShape (t))
        layoutAttackShape();

    int sx = 0;
    if (hold)
    {
        // The hold handle sits one row below the attack handle so that the two do not overlap at
        // hold time zero.
        setArea (Hd, A.getX(), A.getY() + A.getHeight(), aw, A.getHeight());
        // The row given here is provisional. The final one needs the sustain handle's position,
        // which in turn needs this handle's column.
        setArea (D, Hd.getX(), ay + A.getHeight() + D.getHeight() / 3, aw, A.getHeight());
        sx = D.getX() + D.getWidth();
    }
    else
    {
        setArea (D, A.getX(), ay + A.getHeight() + D.getHeight() / 3, aw, A.getHeight());
        sx = (int) ((float) D.getWidth() * 0.5f + (float) D.getX() + (float) (aw / 2) - (float) (S.getWidth() / 2));
    }

    setArea (S, sx, top, S.getWidth(), H - top);
    if (TouchEnvelopeStages::hasDecayShape (t))
        layoutDecayShape();

    // Mirrors the decay's centre about the sustain's, so the sustain handle sits in the middle of
    // its flat stretch. A decay at 200 and a sustain at 240 start the release at 280.
    const auto rx = (int) (2.0f * (centreX (S) - centreX (D)) + centreX (D));
    if (TouchEnvelopeStages::hasRelease (t))
    {
        setArea (R, rx - R.getWidth() / 2, H - R.getHeight() / 2 - S.getHeight() / 2, aw, A.getHeight());
        if (TouchEnvelopeStages::hasReleaseShape (t))
            layoutReleaseShape();
    }

    // Lowers the decay handle below the sustain row by the level times one handle height, or two
    // with a hold, to keep it clear of the handles above at high levels. At level 0.5 with handles
    // 40 high and no hold, it sits 20 lower.
    const float s = S.value.get();
    const auto holdDrop = hold ? (float) Hd.getHeight() * s : 0.0f;
    setAreaY (D, (int) ((float) (S.getHeight() / 2 + S.getY())
                        + ((float) A.getHeight() * s - (float) (D.getHeight() / 2) + holdDrop)));

    if (t == Type::ADSFR)
        setArea (fadeHandle, rx - fadeHandle.getWidth() / 2, top, fadeHandle.getWidth(), H - R.getHeight() - top);
}

void TouchEnvelope::layoutPitchHandles()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto top = graphTop();
    auto& L = pitchLevel1Handle;
    auto& D2 = pitchDelayLevel2Handle;
    auto& A3 = pitchAttackLevel3Handle;
    auto& DS = pitchDecaySustainHandle;
    auto& R5 = pitchReleaseLevel5Handle;
    // Leaves each stage a fifth of the free width as travel. With a width of 440 and handles of
    // 40, pw is 120 and the travel 80.
    const auto pw = (W + 4 * L.getWidth()) / 5;
    // This area is only as wide as the handle, so the first level moves up and down but not
    // sideways.
    setArea (L, 0, top, std::max (0, L.getWidth()), H - top);
    setArea (D2, 0, top, pw, H - top);
    setArea (A3, D2.getX(), top, pw, H - top);
    setArea (DS, A3.getX(), top, pw, H - top);
    // The sustain has no time of its own, so the release area starts at a fixed distance from the
    // decay handle. Continuing the example, a decay at its furthest x of 240 puts the area at 320,
    // and it ends at 440, the right edge.
    setArea (R5, DS.getX() - DS.getWidth() + pw, top, pw, H - top);
}

void TouchEnvelope::layoutDelayedHandles (bool includeLeading)
{
    const auto t = type.get();
    const auto W = getWidth();
    const auto H = getHeight();
    const auto top = graphTop();
    auto& A = attackHandle;
    auto& D = decayHandle;
    auto& S = sustainHandle;
    auto& Hd = holdHandle;
    auto& R = releaseHandle;
    auto& De = delayHandle;
    auto& D1 = decay1Handle;
    const bool daddsr = t == Type::DADDSR;
    const bool dahdsr = t == Type::DAHDSR;
    // The number of shares of the free width: one each for the stages plus one for the flat
    // sustain. With a width of 440 and handles of 40, DADSR gets segments of 120 and DAHDSR gets
    // 106.
    const auto n = t == Type::DADSR ? 5 : 6;
    const auto holdW = dahdsr ? Hd.getWidth() : 0;
    const auto d1W = daddsr ? D1.getWidth() : 0;
    const auto seg = (holdW + 4 * A.getWidth() + d1W + W) / n;

    // This pass fixes the rows and sizes that the moves below keep, so the first layout has to
    // include it.
    if (includeLeading)
    {
        setArea (De, 0, H - (S.getHeight() + De.getHeight()) / 2, seg, De.getHeight());
        setArea (A, De.getX(), (S.getHeight() - A.getHeight()) / 2 + top, seg, A.getHeight());
        if (dahdsr)
            setArea (Hd, A.getX(), (A.getHeight() + S.getHeight()) / 2 + top, seg, Hd.getHeight());
        // The area leaves out an attack row at the top and a delay row at the bottom;
        // traceDelayedCurve stretches the level back over the full graph height.
        if (daddsr)
            setArea (D1, A.getX(), (S.getHeight() - D1.getHeight()) / 2 + A.getHeight() + top, seg,
                     H - A.getHeight() - De.getHeight() - top);
        setArea (D, daddsr ? D1.getX() : A.getX(),
                 (int) ((float) S.getY() + (float) S.getHeight() * 0.5f - (float) (D.getHeight() / 2)), seg,
                 D.getHeight());
        setArea (S, D.getX(), top, S.getWidth(), H - top);
        setArea (R, (int) ((float) S.getX() + (float) S.getWidth() * 0.5f), H - R.getHeight() / 2 - S.getHeight() / 2,
                 seg, R.getHeight());
    }

    // From here on each handle takes its column from the one before it, so these calls must stay
    // in stage order.
    setAreaX (A, De.getX());
    if (! daddsr)
        layoutAttackShape();
    if (dahdsr)
        setAreaX (Hd, A.getX());
    if (daddsr)
        setAreaX (D1, A.getX());
    setAreaX (D, daddsr ? D1.getX() : (dahdsr ? Hd.getX() : A.getX()));
    // Puts the sustain half a stage's travel after the decay. With segments of 120 and handles of
    // 40 that is 40 to the right, and the release starts another 40 on.
    setAreaX (S, (int) ((float) D.getWidth() * 0.5f + (float) D.getX() + (float) ((seg - D.getWidth()) / 2)
                        - (float) (S.getWidth() / 2)));

    // The decay handle drops as the level rises, and in DADDSR it is also lifted as the level
    // falls, to clear the delay row. With handles 40 high and a level of 0.25, the drop of 10 and
    // the lift of 30 leave it 20 above the sustain row.
    const float s = S.value.get();
    const auto holdH = dahdsr ? (float) Hd.getHeight() : 0.0f;
    const auto delayDrop = daddsr ? (float) De.getHeight() * (1.0f - s) : 0.0f;
    setAreaY (D, (int) ((float) S.getHeight() * 0.5f + (float) S.getY()
                        + (((float) A.getHeight() + holdH) * s - delayDrop) - (float) (D.getHeight() / 2)));

    setAreaX (R, (int) (2.0f * (centreX (S) - centreX (D)) + centreX (D) - (float) (R.getWidth() / 2)));
    if (! daddsr)
        layoutReleaseShape();
}
