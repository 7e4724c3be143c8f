#pragma once

#include "ui/model/NonBlockingEnqueuer.h"
#include "ui/model/NumericDataModelElement.h"
#include "ui/model/PluginWrapper.h"

#include <atomic>
#include <cstdint>
#include <optional>

// The leaf element bound to one plug-in parameter by index. Reads go to the PluginWrapper on the message
// thread; a value set here is cached, handed to the audio side and acknowledged back; changes from
// elsewhere (host automation, programs, state restores) arrive as wrapper notifications on any thread and
// are re-posted to the message thread before the cache or any listener is touched.
class PluginWrapperElement final : public SimpleBaseNumericDataModelElement,
                                   public PluginWrapperListener,
                                   public TypedSignalListener<void>,
                                   private NonBlockingEnqueuer
{
public:
    // How a numeric entry overlay shows and parses the parameter, in display units.
    class PluginNumericInputDisplayData : public NumericInputDisplayDataInterface
    {
    public:
        double getMinimum() override { return minimum; }
        double getMaximum() override { return maximum; }
        double getStep() override { return coarseIncrement; }
        double getFineStep() override { return fineIncrement; }
        int getDecimalPlaces() override { return numDecimalPlaces; }
        juce::String getSuffix() override { return unit; }
        // The typed number in the record's unit: with unit " ms", "1.5 s" reads as 1500.
        double getValueForText (const juce::String& text) override;

    private:
        friend class PluginWrapperElement;

        double minimum = 0.0;
        double maximum = 1.0;
        double coarseIncrement = 0.1;
        double fineIncrement = 0.01;
        int numDecimalPlaces = 2;
        juce::String unit;
    };

    PluginWrapperElement (PerThreadQueues& queues, PluginWrapper* wrapper, int parameterIndex);
    ~PluginWrapperElement() override;

    ElementRange getDisplayRange() override { return getValueRange(); }
    ElementRange getValueRange() override;
    double getIncrement (int which) override;
    double getDefaultValue() override;
    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    double getValueForText (juce::String text) override;
    juce::String getName() override;
    double getValue() override;
    void setValue (double value) override;
    void setGestureActive (bool active) override;
    bool isValid() override;
    bool isEnabled() override { return isValid(); }
    bool canGetTextForValue() override;
    bool canGetValueForText() override;
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override;
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return {}; }
    void setName (juce::String) override {}

    int getParameterIndex() const noexcept { return parameterIndex; }

    // The element's own wrapper; the data model drives it. A wrapper that dies leaves it null.
    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> wrapper;

    // Any thread.
    void parameterChanged (PluginWrapper* source, int index, float value) override;
    void parameterChangedInGesture (PluginWrapper* source, int index, float value) override;
    // Message thread.
    void processorChangedOnMessageThread (PluginWrapper* source) override;

    // The parts of a number text: its value, its unit (every character but "+-0123456789." kept) and its
    // decimals (negative when the text has none).
    struct ParsedNumber
    {
        double value = 0.0;
        juce::String unit;
        int decimals = 0;
    };
    static ParsedNumber parseNumber (const juce::String& text);
    // 3 between " ms" and " s" or " Hz" and " kHz" (blanks aside), else 0.
    static int unitScaleExponent (const juce::String& a, const juce::String& b);

private:
    // The value the audio-side call is writing and whether a different value was reported meanwhile:
    // one word, so the audio side and a notifying thread never see half of it. Bits 0-31 the float,
    // bit 32 engaged, bit 33 changed while pending.
    static constexpr std::uint64_t engagedBit = std::uint64_t (1) << 32;
    static constexpr std::uint64_t changedBit = std::uint64_t (1) << 33;
    static std::uint64_t packPending (float value, bool changed) noexcept;
    static float pendingValueOf (std::uint64_t word) noexcept;

    void onWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper);
    void writeOnAudioSide (PluginWrapper* target, float value);
    void acknowledge (bool changedWhilePending, std::optional<float> pendingValue);
    void reportedChange (int index, float value, bool inGesture);
    void refreshText();
    void reloadFromWrapper();
    // After a write the queue refused: the element shows the plug-in's value again.
    void restoreAfterRefusedWrite();

    const int parameterIndex;
    float cachedValue = 0.0f;
    bool gestureActive = false;
    // Whether the host has heard the begin of the gesture held now (it does at its first change).
    bool gestureAnnounced = false;
    std::atomic<std::uint64_t> pending { 0 };
    // The newest change reported from outside (bits 0-31 the float, bit 32 in a gesture), and whether a call that
    // will show it is queued for the message thread: reports coalesce, so that a flood of automation while the
    // message thread is busy queues one call per element and the last value is never dropped for want of room.
    static constexpr std::uint64_t inGestureBit = std::uint64_t (1) << 32;
    std::atomic<std::uint64_t> reported { 0 };
    std::atomic<bool> reportQueued { false };
    std::optional<juce::String> cachedText;
};
