#include "ui/model/PluginWrapperElement.h"

#include "ui/model/ValueDiffers.h"

#include <bit>
#include <utility>
#include <cmath>
#include <limits>

PluginWrapperElement::PluginWrapperElement (PerThreadQueues& queues, PluginWrapper* initialWrapper, int index)
    : NonBlockingEnqueuer (queues), parameterIndex (index)
{
    wrapper.set (initialWrapper);
    if (initialWrapper != nullptr && index >= 0 && index < initialWrapper->getNumParameters())
        cachedValue = initialWrapper->getParameterValue (index);

    wrapper.connectOldNew ([this] (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
                           { onWrapperChanged (oldWrapper, newWrapper); },
                           static_cast<TypedSignalListener<void>*> (this));

    if (initialWrapper != nullptr)
        initialWrapper->add (*this, true);
}

PluginWrapperElement::~PluginWrapperElement()
{
    // No wrapper notification may reach this element while it is being taken apart: leave the wrapper's
    // list first (a notification running on another thread is waited for), then end the queued calls.
    PluginWrapperListener::detachTrackers();
    TypedSignalListener<void>::detachTrackers();
    cachedText.reset();
    cancelPendingCalls();
}

// --- Reads --------------------------------------------------------------------------------------------

bool PluginWrapperElement::isValid()
{
    auto* w = wrapper.get();
    return w != nullptr && parameterIndex >= 0 && parameterIndex < w->getNumParameters();
}

ElementRange PluginWrapperElement::getValueRange()
{
    if (! isValid())
        return {};
    auto* w = wrapper.get();
    return { (double) w->getParameterRangeStart (parameterIndex), (double) w->getParameterRangeEnd (parameterIndex) };
}

double PluginWrapperElement::getIncrement (int which)
{
    if (! isValid())
        return 1.0;

    const int steps = wrapper.get()->getParameterNumSteps (parameterIndex);
    const bool stepped = steps >= 2 && steps <= std::numeric_limits<int>::max() - 1;
    const double fine = stepped ? 1.0 / (double) (steps - 1) : 0.001;
    if (which == 0)
        return fine;
    return steps >= 2 && steps <= 32 ? fine : fine * 10.0;
}

double PluginWrapperElement::getDefaultValue()
{
    return isValid() ? (double) wrapper.get()->getParameterDefaultValue (parameterIndex) : 0.0;
}

juce::String PluginWrapperElement::getTextForValue (double value)
{
    return isValid() ? wrapper.get()->getParameterTextForValue (parameterIndex, (float) value) : juce::String();
}

juce::String PluginWrapperElement::getValueText()
{
    if (! isValid())
    {
        cachedText.reset();
        return {};
    }
    cachedText = wrapper.get()->getParameterText (parameterIndex);
    return *cachedText;
}

double PluginWrapperElement::getValueForText (juce::String text)
{
    return isValid() ? (double) wrapper.get()->getParameterValueForText (parameterIndex, text) : 0.0;
}

juce::String PluginWrapperElement::getName()
{
    return isValid() ? wrapper.get()->getParameterName (parameterIndex) : juce::String();
}

double PluginWrapperElement::getValue()
{
    return isValid() ? (double) cachedValue : 0.0;
}

bool PluginWrapperElement::canGetTextForValue()
{
    return isValid() && wrapper.get()->hasParameterText();
}

bool PluginWrapperElement::canGetValueForText()
{
    return isValid() && wrapper.get()->hasParameterTextToValue();
}

// --- The write path -----------------------------------------------------------------------------------

void PluginWrapperElement::setValue (double value)
{
    auto* w = wrapper.get();
    if (! isValid() || ! w->hasInstance())
    {
        cachedValue = 0.0f;
        return;
    }

    // A value that is not a number writes nothing; any other value is held to the parameter's range,
    // so that nothing outside it ever reaches the plug-in or the host.
    if (std::isnan (value))
        return;
    const auto range = getValueRange();
    const float written = (float) juce::jlimit (range.start, range.end, value);

    // A held control announces its gesture with its first change: a press that changes nothing sends nothing.
    if (gestureActive && ! gestureAnnounced)
    {
        if (! differs (written, cachedValue))
            return;
        w->beginParameterGesture (parameterIndex);
        gestureAnnounced = true;
    }

    cachedValue = written;
    const auto keep = keepAlive();
    if (! tryPostToAudioThread ([this, w, written] { writeOnAudioSide (w, written); }))
    {
        restoreAfterRefusedWrite();
        return;
    }
    notifyListeners (&ElementListener::valueChanged);
}

void PluginWrapperElement::restoreAfterRefusedWrite()
{
    auto* w = wrapper.get();
    cachedValue = w != nullptr ? w->getParameterValue (parameterIndex) : 0.0f;
    notifyListeners (&ElementListener::valueChanged);
}

void PluginWrapperElement::writeOnAudioSide (PluginWrapper* target, float value)
{
    pending.store (packPending (value, false), std::memory_order_release);
    target->setParameterValueFromAudioThread (parameterIndex, value);

    // Taking the word and clearing it in one step: a change reported in between cannot be lost.
    const auto word = pending.exchange (0, std::memory_order_acq_rel);
    const bool changed = (word & changedBit) != 0;
    const std::optional<float> pendingValue = (word & engagedBit) != 0 ? std::optional<float> (pendingValueOf (word))
                                                                       : std::nullopt;
    tryPostToUIThread ([this, changed, pendingValue] { acknowledge (changed, pendingValue); });
}

void PluginWrapperElement::acknowledge (bool changedWhilePending, std::optional<float> pendingValue)
{
    const auto keep = keepAlive();
    if (changedWhilePending && pendingValue.has_value() && ! gestureActive)
    {
        cachedValue = *pendingValue;
        notifyListeners (&ElementListener::valueChanged);
    }
    refreshText();
}

void PluginWrapperElement::setGestureActive (bool active)
{
    gestureActive = active;
    if (active)
        return;
    // The end follows the values written in the gesture to the host.
    if (std::exchange (gestureAnnounced, false) && isValid())
        wrapper.get()->endParameterGestureDeferred (parameterIndex);
}

// --- Changes reported by the wrapper ------------------------------------------------------------------

void PluginWrapperElement::parameterChanged (PluginWrapper*, int index, float value)
{
    reportedChange (index, value, false);
}

void PluginWrapperElement::parameterChangedInGesture (PluginWrapper*, int index, float value)
{
    reportedChange (index, value, true);
}

void PluginWrapperElement::reportedChange (int index, float value, bool inGesture)
{
    if (index != parameterIndex)
        return;

    // While a write runs on the audio side, a different value replaces the pending one; the
    // acknowledgement brings it to the message thread.
    auto word = pending.load (std::memory_order_acquire);
    while ((word & engagedBit) != 0)
    {
        if (! differs (pendingValueOf (word), value))
            return;
        if (pending.compare_exchange_weak (word, packPending (value, true), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return;
    }

    // The calling thread may be the audio side: the post never waits. A call already queued shows the newest
    // report when it runs; a queue with no room leaves the next report to try again.
    reported.store ((std::uint64_t) std::bit_cast<std::uint32_t> (value) | (inGesture ? inGestureBit : 0),
                    std::memory_order_release);
    if (reportQueued.exchange (true, std::memory_order_acq_rel))
        return;
    const bool queued = tryPostToUIThread (
        [this]
        {
            const auto keep = keepAlive();
            // Cleared before the report is read: a report made after this point queues a call of its own, and one
            // made before it is seen here (the exchange takes the mark the reporter set after storing it).
            reportQueued.exchange (false, std::memory_order_acq_rel);
            const auto newest = reported.load (std::memory_order_acquire);
            const float shown = std::bit_cast<float> ((std::uint32_t) (newest & 0xffffffffu));
            if ((newest & inGestureBit) == 0)
            {
                cachedValue = shown;
                cachedText.reset();
                notifyListeners (&ElementListener::elementChanged);
                return;
            }
            if (differs (shown, cachedValue))
            {
                cachedValue = shown;
                notifyListeners (&ElementListener::valueChanged);
            }
            refreshText();
        });
    if (! queued)
        reportQueued.store (false, std::memory_order_release);
}

void PluginWrapperElement::processorChangedOnMessageThread (PluginWrapper*)
{
    reloadFromWrapper();
}

void PluginWrapperElement::reloadFromWrapper()
{
    const auto keep = keepAlive();
    cachedValue = isValid() ? wrapper.get()->getParameterValue (parameterIndex) : 0.0f;
    cachedText.reset();
    notifyListeners (&ElementListener::elementChanged);
}

void PluginWrapperElement::refreshText()
{
    if (! cachedText.has_value())
        return;
    const auto now = isValid() ? wrapper.get()->getParameterText (parameterIndex) : juce::String();
    if (now != *cachedText)
    {
        cachedText.reset();
        notifyListeners (&ElementListener::textConversionChanged);
    }
}

void PluginWrapperElement::onWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
{
    // Calls still queued were made for the old wrapper: none of them may reach it any more. A call
    // running on the audio side is waited for.
    cancelPendingCalls();
    pending.store (0, std::memory_order_release);

    if (oldWrapper != nullptr)
        oldWrapper->remove (*this);
    if (newWrapper != nullptr)
        newWrapper->add (*this, true);
    reloadFromWrapper();
}

std::uint64_t PluginWrapperElement::packPending (float value, bool changed) noexcept
{
    return (std::uint64_t) std::bit_cast<std::uint32_t> (value) | engagedBit | (changed ? changedBit : 0);
}

float PluginWrapperElement::pendingValueOf (std::uint64_t word) noexcept
{
    return std::bit_cast<float> ((std::uint32_t) (word & 0xffffffffu));
}

// --- Numeric input display data -----------------------------------------------------------------------

PluginWrapperElement::ParsedNumber PluginWrapperElement::parseNumber (const juce::String& text)
{
    ParsedNumber parsed;
    parsed.value = text.getDoubleValue();
    parsed.unit = text.removeCharacters ("+-0123456789.");
    if (text.containsChar ('.'))
    {
        const int unitAt = parsed.unit.isEmpty() ? 0 : text.indexOf (parsed.unit);
        parsed.decimals = unitAt - text.indexOfChar ('.') - 1;
    }
    return parsed;
}

int PluginWrapperElement::unitScaleExponent (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return 0;
    const auto first = a.trim();
    const auto second = b.trim();
    if ((first == "ms" && second == "s") || (first == "Hz" && second == "kHz"))
        return 3;
    return 0;
}

double PluginWrapperElement::PluginNumericInputDisplayData::getValueForText (const juce::String& text)
{
    const int exponent = unitScaleExponent (unit, parseNumber (text).unit);
    return std::pow (10.0, exponent) * text.getDoubleValue();
}

std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> PluginWrapperElement::getNumericInputDisplayData()
{
    if (! isValid())
        return {};

    auto record = std::make_shared<PluginNumericInputDisplayData>();
    const auto range = getValueRange();
    const auto textMin = getTextForValue (range.start);
    const auto textMax = getTextForValue (range.end);
    const auto low = parseNumber (textMin);
    const auto high = parseNumber (textMax);
    const int exponent = unitScaleExponent (low.unit, high.unit);

    record->minimum = low.value;
    record->maximum = std::pow (10.0, exponent) * high.value;
    record->numDecimalPlaces = juce::jmax (0, juce::jmax (low.decimals, high.decimals) - exponent);
    record->unit = low.unit;

    const double base = record->getValueForText (textMin);
    record->coarseIncrement = record->getValueForText (getTextForValue (getIncrement (1))) - base;
    record->fineIncrement = record->getValueForText (getTextForValue (getIncrement (0))) - base;
    return record;
}
