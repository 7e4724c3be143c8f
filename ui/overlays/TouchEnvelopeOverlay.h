#pragma once

#include "ui/overlays/EnvelopeOverlayLayout.h"
#include "ui/overlays/TouchNumericEditorWithOverlay.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/overlays/TouchRadioButton.h"
#include "ui/widgets/TouchEnvelope.h"

#include <array>
#include <memory>
#include <optional>

// The full-screen editor of one envelope generator: the envelope graph above a row of numeric fields (0 to
// 127), one per stage value of the envelope's type, each opening its own numeric entry on a double tap or a
// long press. Touching a handle in the graph gives the keyboard focus to its field. An AD envelope also
// shows a "DECAY FROM" selector. Values are exchanged through an EnvelopeStageValues block; the overlay knows
// nothing of data-model elements. Message thread only.
class TouchEnvelopeOverlay : public TouchOverlay
{
public:
    using Field = EnvelopeOverlayField;
    using FieldEditor = TouchNumericEditorWithOverlay<int, 0>;

    // The title band with an optional envelope-type selector ("AD" or "AHDS").
    class Titlebar : public TouchOverlayTitlebar
    {
    public:
        explicit Titlebar (const juce::String& title);
        ~Titlebar() override;

        TouchTarget adTarget { TouchGesturesProcessor::allGestures };
        TouchTarget ahdsTarget { TouchGesturesProcessor::allGestures };
        TouchRadioButton<TouchEnvelope::Type> typeSelector { 0, 0, {}, juce::Colour (0xffffffff) };

        void resized() override;
    };

    TouchEnvelopeOverlay (TouchOverlaySupport* support, const juce::String& name, TouchEnvelope::Type type,
                          float handleInterval);
    ~TouchEnvelopeOverlay() override;

    static constexpr float labelHeight = 32.0f;

    Signal<void, LockingPolicies::RecursiveMutexLocking> typeEdited;
    TouchEnvelope envelope;

    // Shows or hides the titlebar's type selector and its touch areas.
    void setTypeSelectorVisible (bool shouldBeVisible);
    // Ties every field and the selector to its entry of the block, then the graph. The block must outlive
    // the binding; binding another block drops the first.
    void bindStageValues (EnvelopeStageValues& values);

    FieldEditor& getField (Field f) noexcept { return fields[(size_t) f]->editor; }
    TouchTarget& getFieldTarget (Field f) noexcept { return fields[(size_t) f]->target; }
    TouchRadioButton<bool>& getDecayFromSelector() noexcept { return decayFromSelector; }
    TouchTarget& getDecayFromStartTarget() noexcept { return decayFromStartTarget; }
    TouchTarget& getDecayFromEndTarget() noexcept { return decayFromEndTarget; }
    Titlebar& getEnvelopeTitlebar() noexcept { return titlebar; }

    // Whether a field belongs to the envelope type's stages.
    static bool isFieldShown (Field f, TouchEnvelope::Type t) noexcept;
    // The field a graph handle gives the focus to (none for the decay-1 shape handle).
    static std::optional<Field> fieldOfHandle (int handleIndex) noexcept;
    // The field number shown for a stage value (0..1 to 0..127, nearest, halves to even); none when the
    // value is not a number.
    static std::optional<int> fieldNumberFor (float value) noexcept;

    void layoutContent (int width, int height) override;
    TouchOverlayTitlebar* getTitlebar() override { return &titlebar; }
    bool hasOpenChildOverlay() override;
    void handleCloseRequest() override {}

    Property<TouchEnvelope::Type, LockingPolicies::RecursiveMutexLocking> type;

private:
    struct StageField
    {
        StageField (TouchOverlaySupport* support, const juce::String& caption);

        TouchTarget target { TouchGesturesProcessor::allGestures };
        FieldEditor editor;
    };

    void updateStages();
    Trackable* receiver() noexcept { return &links; }

    std::array<std::unique_ptr<StageField>, envelopeOverlayFieldCount> fields;
    TouchTarget decayFromStartTarget { TouchGesturesProcessor::allGestures };
    TouchTarget decayFromEndTarget { TouchGesturesProcessor::allGestures };
    TouchRadioButton<bool> decayFromSelector { 0, 1, "DECAY FROM", juce::Colour (88, 89, 91) };
    Titlebar titlebar;
    // The receiver of the connections to the bound block; replaced on each binding.
    std::unique_ptr<TypedSignalListener<void>> binding;
    // The receiver of the overlay's connections among its own parts; it goes first, so no part hears of
    // another part's destruction.
    TypedSignalListener<void> links;
};
