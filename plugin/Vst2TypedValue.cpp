/*
 * Looks up the parameter by index and lets it read the host's text itself if it implements
 * TypedValueText.
 */
#include "plugin/Vst2TypedValue.h"

#include "platform/Utf8Text.h"
#include "shell/TypedValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantor::vst2
{
TypedValueReading readTypedValue (juce::AudioProcessor& processor, int index, const char* text)
{
    const auto& parameters = processor.getParameters();
    if (! juce::isPositiveAndBelow (index, parameters.size()))
        return {};

    const auto* typed = dynamic_cast<const TypedValueText*> (parameters[index]);
    if (typed == nullptr)
        return {};

    TypedValueReading reading;
    // Set even for null text, which thus counts as refused rather than left to the client.
    reading.readsTypedText = true;
    if (text != nullptr)
        reading.value = typed->valueForTypedText (textFromUtf8 (text));
    return reading;
}
} // namespace vantor::vst2
