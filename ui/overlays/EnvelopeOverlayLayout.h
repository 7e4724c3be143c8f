#pragma once

#include "ui/widgets/WidgetEnums.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <vector>

// The numeric fields of the envelope overlay, in the order the overlay holds them.
enum class EnvelopeOverlayField : int
{
    delay,
    attack,
    attackShape,
    hold,
    decay1,
    decay1Shape,
    level1,
    decay,
    decayShape,
    sustain,
    fade,
    release,
    releaseShape,
    pitchLevel1,
    pitchDelay,
    pitchLevel2,
    pitchAttack,
    pitchLevel3,
    pitchDecay,
    pitchSustain,
    pitchRelease,
    pitchLevel5
};

inline constexpr int envelopeOverlayFieldCount = 22;

// Where the envelope overlay puts its graph, its row of numeric fields and the "DECAY FROM" selector for one
// envelope type and content size, and how the touch areas of the shown fields share the band under the
// graph. Pure geometry: it knows nothing of components.
struct EnvelopeOverlayLayout
{
    struct PlacedField
    {
        EnvelopeOverlayField field;
        int x;
    };

    struct TouchArea
    {
        EnvelopeOverlayField field;
        juce::Rectangle<int> bounds;
    };

    struct TouchAreas
    {
        std::vector<TouchArea> fields;
        // The selector's two items (AD only; empty otherwise).
        juce::Rectangle<int> decayFromStart;
        juce::Rectangle<int> decayFromEnd;
    };

    static EnvelopeOverlayLayout compute (TouchEnvelopeType type, int width, int height);

    // The touch areas of the fields for which `isShown` answers true, and of the selector when it is shown.
    TouchAreas touchAreas (const std::function<bool (EnvelopeOverlayField)>& isShown, bool selectorShown) const;

    juce::Rectangle<int> fieldBounds (int x) const { return { x, rowY, fieldWidth, rowHeight }; }

    TouchEnvelopeType type = TouchEnvelopeType::AD;
    int width = 0;
    int height = 0;
    juce::Rectangle<int> envelope;
    int rowY = 0;
    int rowHeight = 0;
    int fieldWidth = 0;
    // The fields given a place, left to right (a hidden field may share the place of a shown one).
    std::vector<PlacedField> fields;
    // The "DECAY FROM" selector's place (AD and ADSFR); empty otherwise.
    juce::Rectangle<int> selector;
    int selectorColumns = 2;
};
