#pragma once

#include <optional>

namespace juce
{
class AudioProcessor;
} // namespace juce

namespace vantor::vst2
{
// What a host's typed text (effString2Parameter) comes to for parameter `index` of the processor's list (the
// client's): nothing to say when the parameter does not read typed text itself (TypedValueText), so that the client
// answers as it does for every parameter; otherwise the normalised value the text names, or none (the text is
// refused and the parameter stays as it is: the client would set some number and answer success).
struct TypedValueReading
{
    bool readsTypedText = false;
    std::optional<float> value;
};

TypedValueReading readTypedValue (juce::AudioProcessor& processor, int index, const char* text);
} // namespace vantor::vst2
