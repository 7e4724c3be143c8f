#include "ui/lookandfeel/Fonts.h"
#include "ui/widgets/ComponentCentre.h"
#include "ui/widgets/EnvelopeCurvePath.h"
#include "ui/widgets/TouchEnvelope.h"

#include <cmath>

namespace
{
bool isSet (juce::Colour c) noexcept
{
    return c.getARGB() != 0;
}

} // namespace

void TouchEnvelope::paintBelowFocusRing (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto t = type.get();
    auto& A = attackHandle;
    auto& D = decayHandle;
    auto& S = sustainHandle;
    auto& Hd = holdHandle;
    auto& R = releaseHandle;
    auto& F = fadeHandle;
    auto& De = delayHandle;
    auto& D1 = decay1Handle;
    const float s = S.value.get();

    g.fillAll (backgroundColour);

    const auto x1 = (float) (int) ((float) A.getWidth() * 0.5f);
    const auto y1 = 0.0f;
    const auto x2 = (float) (W - A.getWidth() / 2);
    const auto y2 = (float) (H - S.getHeight() / 2);

    juce::Path curve;
    EnvelopeCurvePath c (curve, (float) W);
    float r0 = x2;
    float xs2 = 0.0f;

    // The mirror of the current point about the sustain handle's centre column.
    const auto mirrorAboutSustain = [&]
    {
        const auto xs = (float) (int) centreX (S);
        const auto px = c.current().x;
        return 2.0f * (xs - px) + px;
    };

    switch (t)
    {
        case Type::AD:
            c.start (x1, y2);
            c.quadratic (centreX (A), centreY (A), attackShapeHandle.value.get());
            if (decayFromEnd.get())
            {
                c.line (centreX (D), centreY (A));
                c.quadratic (x2, centreY (D), decayShapeHandle.value.get());
            }
            else
            {
                c.quadratic (centreX (D), centreY (D), decayShapeHandle.value.get());
            }
            break;

        case Type::AHDS:
        case Type::AHDSR:
        case Type::ADSR:
        case Type::ADSFR:
        {
            const bool hold = t == Type::AHDS || t == Type::AHDSR;
            const auto holdH = hold ? (float) Hd.getHeight() : 0.0f;
            c.start (x1, y2);
            c.quadratic (centreX (A), centreY (A), attackShapeHandle.value.get());
            if (hold)
                c.line (centreX (Hd), c.current().y);
            c.quadratic (centreX (D), (float) (D.getY() + D.getHeight() / 2) - ((float) A.getHeight() + holdH) * s,
                         decayShapeHandle.value.get());
            r0 = mirrorAboutSustain();

            auto yEnd = centreY (S);
            if (t == Type::ADSFR)
            {
                const auto f = F.value.get();
                const auto k = f < 0.5f ? s : 1.0f - s;
                const auto rh = (float) R.getHeight();
                yEnd = centreY (F) - ((s - 1.0f) * rh + (2.0f * rh * f - rh) * k);
            }

            if (t == Type::AHDS)
            {
                c.line (x2, yEnd);
            }
            else
            {
                c.line (r0, yEnd);
                c.quadratic (centreX (R), centreY (R), releaseShapeHandle.value.get());
            }
            break;
        }

        case Type::Pitch:
        {
            auto& L = pitchLevel1Handle;
            auto& DS = pitchDecaySustainHandle;
            auto& R5 = pitchReleaseLevel5Handle;
            xs2 = centreX (DS) + (float) DS.getValueArea().getWidth() - (float) R5.getWidth();
            c.start (centreX (L), centreY (L));
            c.line (centreX (pitchDelayLevel2Handle), centreY (pitchDelayLevel2Handle));
            c.line (centreX (pitchAttackLevel3Handle), centreY (pitchAttackLevel3Handle));
            c.line (centreX (DS), centreY (DS));
            c.line (xs2, centreY (DS));
            c.line (centreX (R5), centreY (R5));
            break;
        }

        case Type::DADDSR:
        case Type::DADSR:
        case Type::DAHDSR:
        {
            const bool daddsr = t == Type::DADDSR;
            const bool dahdsr = t == Type::DAHDSR;
            const auto segment = [&] (float x, float y, float shape)
            {
                if (daddsr)
                    c.power (x, y, shape);
                else
                    c.quadratic (x, y, shape);
            };

            c.start (x1, y2);
            c.line (centreX (De), centreY (De));
            segment (centreX (A), centreY (A), attackShapeHandle.value.get());
            if (dahdsr)
                c.line (centreX (Hd), c.current().y);
            if (daddsr)
            {
                const auto l1 = D1.value.get().y;
                segment (centreX (D1), centreY (D1) - (float) A.getHeight() * l1 + (1.0f - l1) * (float) De.getHeight(),
                         decay1ShapeHandle.value.get());
            }
            const auto holdH = dahdsr ? (float) Hd.getHeight() : 0.0f;
            const auto k = daddsr ? (1.0f - s) * (float) De.getHeight() : 0.0f;
            segment (centreX (D), centreY (D) - (((float) A.getHeight() + holdH) * s - k), decayShapeHandle.value.get());
            r0 = mirrorAboutSustain();
            c.line (r0, centreY (S));
            segment (centreX (R), centreY (R), releaseShapeHandle.value.get());
            break;
        }

        default: break;
    }

    // The closed outline under the curve.
    juce::Path outline (curve);
    if (t == Type::Pitch)
    {
        const auto top = style == Style::WithHeader ? (H * 276) / 1000 - S.getHeight() / 2 : 0;
        const auto m = (float) (H - top) * 0.5f;
        outline.lineTo (centreX (pitchReleaseLevel5Handle), m);
        outline.lineTo ((float) pitchLevel1Handle.getWidth() * 0.5f, m);
    }
    else
    {
        outline.lineTo (x2, y2);
        outline.lineTo (x1, y2);
    }
    outline.closeSubPath();

    if (isSet (fillColour))
    {
        g.setColour (fillColour);
        g.fillPath (outline);
    }

    if (isSet (highlightColour))
    {
        const auto strip = highlightStrip (x1, x2, r0, xs2);
        if (strip.getWidth() > 0)
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (strip.getX(), (int) y1, strip.getWidth(), (int) (y1 + y2));
            g.setColour (highlightColour);
            g.fillPath (outline);
        }
    }

    g.setColour (lineColour);
    g.strokePath (curve, juce::PathStrokeType ((float) lineWidth));

    // Scale marks on both sides.
    const auto scaleTop = style == Style::WithHeader ? (float) ((H * 276) / 1000) : (float) (S.getHeight() / 2);
    const auto mx = (float) W * 0.03f;
    const auto step = ((float) (H - S.getHeight() / 2) - scaleTop) / 15.0f;
    const auto drawTicks = [&] (float y, int length)
    {
        for (const auto row : { (int) y, (int) (y + 1.0f) })
        {
            g.drawHorizontalLine (row, mx, mx + (float) length);
            g.drawHorizontalLine (row, (float) W - mx - (float) length, (float) W - mx);
        }
    };

    g.setColour (scaleColour);
    for (int i = 0; i <= 15; ++i)
        drawTicks ((float) i * step + scaleTop, W / 100);
    if (showMinorScaleMarks)
        for (int i = 0; i <= 14; ++i)
            drawTicks ((float) i * step + step * 0.5f + scaleTop, (W / 100) / 2);

    if (style == Style::WithHeader)
        paintHeader (g, W, H);
}

juce::Rectangle<int> TouchEnvelope::highlightStrip (float x1, float x2, float r0, float xs2) const
{
    const auto t = type.get();
    const auto& A = attackHandle;
    const auto& D = decayHandle;
    const auto& Hd = holdHandle;
    const auto span = [] (float from, float to) { return juce::Rectangle<int> ((int) from, 0, (int) (to - from), 1); };
    const auto strip = [] (int x, int w) { return juce::Rectangle<int> (x, 0, w, 1); };

    switch (t)
    {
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
            if (sustainHandle.touched.get() || fadeHandle.touched.get())
                return span (centreX (D), t == Type::ADSFR ? centreX (fadeHandle) : (release ? r0 : x2));
            if (releaseHandle.touched.get() || releaseShapeHandle.touched.get())
                return span (r0, x2);
            return {};
        }

        case Type::Pitch:
            if (pitchLevel1Handle.touched.get())
                return strip ((int) ((float) pitchLevel1Handle.getWidth() * 0.5f), pitchDelayLevel2Handle.getX());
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
    const auto mx = (float) width * 0.03f;
    const auto tw = (float) width - 2.0f * mx;
    g.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 20.0f / Fonts::titilliumHeightToPoints));
    g.setColour (TouchColours::EnvelopeColours::drawing);
    g.drawText (name, (int) mx, (height * 9) / 100, (int) tw, (height * 5) / 100, juce::Justification::left, false);
}
