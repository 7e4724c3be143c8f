/*
 * Computes where an envelope overlay puts its curve, its row of fields and, for two types, a
 * selector, and then divides the space around the fields into touch areas. The compute function
 * derives the geometry from type and size alone, in whole pixels. The touchAreas method works from
 * that stored result and asks the caller which fields are visible, so it can be repeated as
 * visibility changes without a new layout. It relies on the fields being stored from left to
 * right.
 */
#include "ui/overlays/EnvelopeOverlayLayout.h"

#include <algorithm>
#include <initializer_list>

namespace
{
using F = EnvelopeOverlayField;

// Fields at start, start + pitch, start + 2 x pitch, ...
void placeEvenly (std::vector<EnvelopeOverlayLayout::PlacedField>& placed, int start, int pitch,
                  std::initializer_list<F> order)
{
    int x = start;
    for (auto f : order)
    {
        placed.push_back ({ f, x });
        x += pitch;
    }
}

// Fields at fixed thousandths of the width.
void placeAtThousandths (std::vector<EnvelopeOverlayLayout::PlacedField>& placed, int width,
                         std::initializer_list<std::pair<F, int>> order)
{
    // Multiplying before dividing keeps the precision: at width 1000, 184 thousandths give 184,
    // while k / 1000 alone would be 0.
    for (const auto& [f, k] : order)
        placed.push_back ({ f, width * k / 1000 });
}

bool areasSpanBelowEnvelope (TouchEnvelopeType type)
{
    return type == TouchEnvelopeType::AD || type == TouchEnvelopeType::ADSFR;
}
} // namespace

EnvelopeOverlayLayout EnvelopeOverlayLayout::compute (TouchEnvelopeType type, int w, int h)
{
    EnvelopeOverlayLayout l;
    l.type = type;
    l.width = w;
    l.height = h;
    // The right margin repeats the rounded left one, so the envelope stays centred: width 1005
    // gives margins of 100 and an envelope of 805.
    l.envelope = { w / 10, h * 5 / 100, w - 2 * (w / 10), h * 7 / 10 };
    l.rowY = h * 777 / 1000;
    l.rowHeight = h * 115 / 1000;

    // Field width in thousandths of the overlay's width; the types with the longest rows get
    // narrower fields.
    const int k = type == TouchEnvelopeType::Pitch ? 62 : (type == TouchEnvelopeType::DADDSR ? 55 : 86);
    l.fieldWidth = w * k / 1000;
    // The gap between evenly placed fields is a fixed 40 pixels. At width 1000 a standard field is
    // 86 wide, so the pitch is 126 and an AHDS row starts at 220, 346, 472.
    const int p = l.fieldWidth + 40;
    auto& placed = l.fields;

    switch (type)
    {
        case TouchEnvelopeType::AD:
            placeAtThousandths (
                placed, w, { { F::attack, 184 }, { F::attackShape, 318 }, { F::decay, 452 }, { F::decayShape, 586 } });
            l.selector = { w * 720 / 1000, l.rowY, 2 * l.fieldWidth, h * 15 / 100 };
            break;

        case TouchEnvelopeType::AHDS:
            placeEvenly (placed, 220, p, { F::attack, F::attackShape, F::hold, F::decay, F::decayShape, F::sustain });
            break;

        case TouchEnvelopeType::AHDSR:
            placeEvenly (placed, 50, p,
                         { F::attack, F::attackShape, F::hold, F::decay, F::decayShape, F::sustain, F::release,
                           F::releaseShape });
            break;

        case TouchEnvelopeType::ADSR:
            placeEvenly (placed, 50, p,
                         { F::attack, F::attackShape, F::decay, F::decayShape, F::sustain, F::release, F::releaseShape });
            break;

        case TouchEnvelopeType::ADSFR:
            // Decay and hold share one place, which suits a caller that shows at most one of them.
            // Release likewise starts where the selector does.
            placeAtThousandths (placed, w,
                                { { F::attack, 184 },
                                  { F::decay, 318 },
                                  { F::hold, 318 },
                                  { F::sustain, 452 },
                                  { F::fade, 586 },
                                  { F::release, 720 } });
            l.selector = { w * 720 / 1000, l.rowY, 2 * l.fieldWidth, h * 15 / 100 };
            break;

        case TouchEnvelopeType::Pitch:
            // The row starts one whole pitch in from the left edge, so its start scales with the
            // width, unlike the fixed starts of the other even rows.
            placeEvenly (placed, p, p,
                         { F::pitchLevel1, F::pitchDelay, F::pitchLevel2, F::pitchAttack, F::pitchLevel3, F::pitchDecay,
                           F::pitchSustain, F::pitchRelease, F::pitchLevel5 });
            break;

        case TouchEnvelopeType::DADDSR:
            placeEvenly (placed, 30, p,
                         { F::delay, F::attack, F::attackShape, F::decay1, F::decay1Shape, F::level1, F::decay,
                           F::decayShape, F::sustain, F::release, F::releaseShape });
            break;

        // The two delayed types follow the evenly pitched rows of their undelayed relatives, with the delay
        // field in front: every field their stages show gets a place.
        case TouchEnvelopeType::DADSR:
            placeEvenly (placed, 50, p,
                         { F::delay, F::attack, F::attackShape, F::decay, F::sustain, F::release, F::releaseShape });
            break;

        case TouchEnvelopeType::DAHDSR:
            placeEvenly (
                placed, 50, p,
                { F::delay, F::attack, F::attackShape, F::hold, F::decay, F::sustain, F::release, F::releaseShape });
            break;
    }

    return l;
}

EnvelopeOverlayLayout::TouchAreas EnvelopeOverlayLayout::touchAreas (
    const std::function<bool (EnvelopeOverlayField)>& isShown, bool selectorShown) const
{
    TouchAreas areas;

    const int left = envelope.getX();
    const int right = envelope.getRight();
    const bool below = areasSpanBelowEnvelope (type);
    // At height 600 the envelope ends at 450. AD and ADSFR areas fill everything from there to
    // 600, while the other types use just the row, from 466 with a height of 69.
    const int top = below ? envelope.getBottom() : rowY;
    const int areaHeight = below ? height - envelope.getBottom() : rowHeight;

    std::vector<PlacedField> shown;
    // Hidden fields are dropped before the division, so their space goes to the visible
    // neighbours.
    for (const auto& placed : fields)
        if (isShown (placed.field))
            shown.push_back (placed);

    // Types that set no selector keep an empty one, so selectorShown has no effect on them.
    const bool withSelector = selectorShown && ! selector.isEmpty();
    // An end left of its start gives an area of zero width instead of a negative one.
    auto span = [top, areaHeight] (int from, int to)
    { return juce::Rectangle<int> (from, top, std::max (0, to - from), areaHeight); };

    int start = left;
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        int end = right;
        // Neighbours meet halfway across the gap between them. For AD at width 1000, attack covers
        // 184 to 270 and the next field starts at 318, so the border is (184 + 86 + 318) / 2 =
        // 294.
        if (i + 1 < shown.size())
            end = (shown[i].x + fieldWidth + shown[i + 1].x) / 2;
        else if (withSelector)
            end = (shown[i].x + fieldWidth + selector.getX()) / 2;

        areas.fields.push_back ({ shown[i].field, span (start, end) });
        // Each area begins where the last one ended, which leaves no gap or overlap between them.
        start = end;
    }

    if (withSelector)
    {
        // The split lies one column into the selector. The first part begins where the last
        // field's area ended, or at the envelope's left edge if no field is shown; the second runs
        // to the overlay's full width, past the envelope's right edge.
        const int split = selector.getX() + selector.getWidth() / selectorColumns;
        areas.decayFromStart = span (start, split);
        areas.decayFromEnd = span (split, width);
    }

    return areas;
}
