#pragma once

#include "ui/lookandfeel/TouchColours.h"
#include "ui/widgets/EnvelopeStageValues.h"
#include "ui/widgets/TouchEnvelopeHandle.h"
#include "ui/widgets/WidgetEnums.h"
#include "ui/widgets/touch/HWFocus.h"

#include <array>

class EnvelopeCurvePath;

// The stage tests by envelope type.
namespace TouchEnvelopeStages
{
constexpr bool hasDelay (TouchEnvelopeType t) noexcept
{
    return hasDelay ((int) t);
}
constexpr bool hasAttackAndDecay (TouchEnvelopeType t) noexcept
{
    return hasAttackAndDecay ((int) t);
}
constexpr bool hasHold (TouchEnvelopeType t) noexcept
{
    return hasHold ((int) t);
}
constexpr bool hasDecay1 (TouchEnvelopeType t) noexcept
{
    return hasDecay1 ((int) t);
}
constexpr bool hasSustain (TouchEnvelopeType t) noexcept
{
    return hasSustain ((int) t);
}
constexpr bool hasFade (TouchEnvelopeType t) noexcept
{
    return hasFade ((int) t);
}
constexpr bool hasRelease (TouchEnvelopeType t) noexcept
{
    return hasRelease ((int) t);
}
constexpr bool hasDecayFromEnd (TouchEnvelopeType t) noexcept
{
    return hasDecayFromEnd ((int) t);
}
constexpr bool isPitch (TouchEnvelopeType t) noexcept
{
    return isPitch ((int) t);
}
constexpr bool hasAttackShape (TouchEnvelopeType t) noexcept
{
    return hasAttackShape ((int) t);
}
constexpr bool hasDecayShape (TouchEnvelopeType t) noexcept
{
    return hasDecayShape ((int) t);
}
constexpr bool hasReleaseShape (TouchEnvelopeType t) noexcept
{
    return hasReleaseShape ((int) t);
}
} // namespace TouchEnvelopeStages

// The graphical editor of one envelope generator: draws the envelope's curve and carries one draggable
// handle per stage value. It exchanges its values through an EnvelopeStageValues block handed to
// bindStageValues and knows nothing of data-model elements. Message thread only.
class TouchEnvelope : public TouchHWFocusablesContainer, public TypedSignalListener<void>
{
public:
    using Type = TouchEnvelopeType;
    using Style = TouchEnvelopeStyle;
    using OneAxisHandle = TouchEnvelopeOneAxisHandle;
    using TwoAxisHandle = TouchEnvelopeTwoAxisHandle;
    using Policy = LockingPolicies::UIThreadOnly;

    // Handle numbers: the order of handleTouched and handleDragging.
    enum HandleIndex : int
    {
        delayIndex = 0,
        attackIndex,
        holdIndex,
        decay1Index,
        decayIndex,
        sustainIndex,
        fadeIndex,
        releaseIndex,
        attackShapeIndex,
        decay1ShapeIndex,
        decayShapeIndex,
        releaseShapeIndex,
        pitchLevel1Index,
        pitchDelayLevel2Index,
        pitchAttackLevel3Index,
        pitchDecaySustainIndex,
        pitchReleaseLevel5Index,
        handleCount
    };

    TouchEnvelope (Type type, Style style, const juce::String& name, float handleInterval, float labelHeight);
    ~TouchEnvelope() override;

    // Ties each handle to its stage values in both directions. The block must outlive the binding.
    virtual void bindStageValues (EnvelopeStageValues& values);
    // Draws the envelope's name in the header band.
    virtual void paintHeader (juce::Graphics& g, int width, int height);

    void paintBelowFocusRing (juce::Graphics& g) override;
    void resized() override;

    // AD only: whether the decay is drawn and dragged from the right end.
    void setDecayFromEnd (bool fromEnd) { decayFromEnd.set (fromEnd); }

    // The handle of that number as a component (null out of range).
    juce::Component* getHandleComponent (int index) noexcept;
    Style getStyle() const noexcept { return style; }
    const juce::String& getName() const noexcept { return name; }

    ConstProperty<bool, TouchEnvelope, Policy> decayFromEnd { true };
    Property<Type, Policy> type;
    std::array<Signal<void, Policy>, handleCount> handleTouched;
    std::array<ConstProperty<bool, TouchEnvelope, Policy>, handleCount> handleDragging;

private:
    Style style;

public:
    juce::Colour backgroundColour = TouchColours::EnvelopeColours::background;
    juce::Colour scaleColour = TouchColours::EnvelopeColours::grid;
    juce::Colour lineColour = TouchColours::EnvelopeColours::line;
    juce::Colour fillColour;
    juce::Colour highlightColour;
    int lineWidth = 3;
    int handleWidth = 0;
    int handleHeight = 0;
    bool showMinorScaleMarks = false;

private:
    juce::String name;

public:
    RecentreHandleValueMapper fadeMapper;

    OneAxisHandle delayHandle;
    OneAxisHandle attackHandle;
    OneAxisHandle holdHandle;
    TwoAxisHandle decay1Handle;
    OneAxisHandle decayHandle;
    OneAxisHandle sustainHandle;
    OneAxisHandle fadeHandle;
    OneAxisHandle releaseHandle;
    OneAxisHandle attackShapeHandle;
    OneAxisHandle decay1ShapeHandle;
    OneAxisHandle decayShapeHandle;
    OneAxisHandle releaseShapeHandle;
    TwoAxisHandle pitchLevel1Handle;
    TwoAxisHandle pitchDelayLevel2Handle;
    TwoAxisHandle pitchAttackLevel3Handle;
    TwoAxisHandle pitchDecaySustainHandle;
    TwoAxisHandle pitchReleaseLevel5Handle;

    // Delay, attack, hold, decay, sustain, fade and release.
    const std::array<OneAxisHandle*, 7> timeHandles;
    // Attack, decay 1, decay and release shapes.
    const std::array<OneAxisHandle*, 4> shapeHandles;
    // Decay 1 and the five pitch handles.
    const std::array<TwoAxisHandle*, 6> xyHandles;

private:
    void updateHandleVisibility();
    void updateDecayDirection();
    // Sets the handles' value areas; leading handles only when asked (on resize).
    void layoutHandles (bool includeLeading);
    void layoutAttackDecayHandles (bool includeLeading);
    // AHDS, AHDSR, ADSR and ADSFR.
    void layoutSustainingHandles (bool includeLeading);
    void layoutPitchHandles();
    // DADDSR, DADSR and DAHDSR.
    void layoutDelayedHandles (bool includeLeading);
    void layoutAttackShape();
    void layoutDecayShape();
    void layoutReleaseShape();
    // The row of the attack shape's track (also the AD decay shape's).
    int attackShapeY() const;
    // The top of the graph: below the header band in the header style.
    int graphTop() const;
    // The strip over which the touched stage is highlighted (x and width only; empty when none).
    juce::Rectangle<int> highlightStrip (float x1, float x2, float r0, float xs2) const;

    // The drawing: where the curve starts and ends, and where its stages meet for the highlight.
    struct CurveFrame
    {
        float x1, y1, x2, y2;
    };
    struct CurveMarks
    {
        float releaseStart; // the sustain stage's end (the right end when there is no release)
        float pitchSustainEnd; // Pitch only
    };
    CurveMarks traceCurve (juce::Path& curve, const CurveFrame& frame) const;
    void traceAttackDecayCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const;
    // These return the sustain stage's end.
    float traceSustainingCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const;
    float traceDelayedCurve (EnvelopeCurvePath& c, const CurveFrame& frame) const;
    // Returns the end of the sustain stage.
    float tracePitchCurve (EnvelopeCurvePath& c) const;
    // The mirror of x about the sustain handle's centre column.
    float mirrorAboutSustain (float x) const;
    // The closed outline under the curve.
    juce::Path outlineUnder (const juce::Path& curve, const CurveFrame& frame) const;
    void paintHighlight (juce::Graphics& g, const juce::Path& outline, const CurveFrame& frame, CurveMarks marks) const;
    // Scale marks on both sides.
    void paintScaleMarks (juce::Graphics& g) const;
    void bindOneAxis (OneAxisHandle& handle, EnvelopeStageValues::FloatValue& value);
    void bindTwoAxis (TwoAxisHandle& handle, EnvelopeStageValues::FloatValue* time,
                      EnvelopeStageValues::FloatValue& level);
};
