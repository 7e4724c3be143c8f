/*
 * Supplies the do-nothing defaults for plug-in listeners and answers the editor's read-only
 * queries about the hosted plug-in. Nothing is cached here: a query asks getProcessor anew, so a
 * processor attached or detached between two calls shows in the next answer. Most parameter
 * queries go through parameterAt, which turns a missing processor and a bad index into the same
 * null. Text conversion depends on two optional interfaces, which a processor may or may not
 * implement.
 */
#include "ui/model/PluginWrapper.h"

#include "ui/model/PluginTextInterfaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>

void PluginWrapperListener::parameterChanged (PluginWrapper*, int, float) {}

void PluginWrapperListener::parameterChangedInGesture (PluginWrapper* wrapper, int index, float value)
{
    parameterChanged (wrapper, index, value);
}

void PluginWrapperListener::processorChanged (PluginWrapper*) {}
void PluginWrapperListener::processorChangedOnMessageThread (PluginWrapper*) {}
void PluginWrapperListener::gestureBegan (PluginWrapper*, int) {}
void PluginWrapperListener::gestureEnded (PluginWrapper*, int) {}
void PluginWrapperListener::wrapperDestroyed (PluginWrapper*) {}

PluginWrapper::~PluginWrapper()
{
    // The subclass part is already gone here, so a listener may use the pointer to identify the
    // wrapper but must not call its pure virtual queries. The listener list is a base class and
    // still exists.
    call (&PluginWrapperListener::wrapperDestroyed, this);
}

juce::String PluginWrapper::getParameterName (int index, int) const
{
    return getParameterName (index);
}

namespace
{
// The size check must come before getUnchecked, which does not check bounds itself. With 3
// parameters, index 2 gives the last one, while 3 and -1 give null.
juce::AudioProcessorParameter* parameterAt (const std::shared_ptr<juce::AudioPluginInstance>& processor, int index)
{
    if (processor == nullptr || index < 0)
        return nullptr;
    const auto& parameters = processor->getParameters();
    return index < parameters.size() ? parameters.getUnchecked (index) : nullptr;
}
} // namespace

juce::String CommonPluginWrapper::getPluginName() const
{
    const auto processor = getProcessor();
    return processor != nullptr ? processor->getName() : juce::String();
}

juce::String CommonPluginWrapper::getManufacturerName() const
{
    return getProcessor() != nullptr ? getPluginDescription().manufacturerName : juce::String();
}

int CommonPluginWrapper::getNumPrograms() const
{
    const auto processor = getProcessor();
    return processor != nullptr ? processor->getNumPrograms() : 0;
}

int CommonPluginWrapper::getCurrentProgram() const
{
    const auto processor = getProcessor();
    return processor != nullptr ? processor->getCurrentProgram() : 0;
}

juce::String CommonPluginWrapper::getProgramName (int index) const
{
    // Holding the pointer in a local makes one processor answer both the range check and the name,
    // and keeps it alive between them.
    const auto processor = getProcessor();
    if (processor == nullptr || index < 0 || index >= processor->getNumPrograms())
        return {};
    return processor->getProgramName (index);
}

int CommonPluginWrapper::getNumParameters() const
{
    const auto processor = getProcessor();
    return processor != nullptr ? processor->getParameters().size() : 0;
}

bool CommonPluginWrapper::isValidParameterIndex (int index) const
{
    // Without a processor the count is 0, so no index passes.
    return index >= 0 && index < getNumParameters();
}

float CommonPluginWrapper::getParameterValue (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

float CommonPluginWrapper::getParameterRangeStart (int) const
{
    return 0.0f;
}

float CommonPluginWrapper::getParameterRangeEnd (int index) const
{
    // Every hosted parameter is normalised.
    return isValidParameterIndex (index) ? 1.0f : 0.0f;
}

float CommonPluginWrapper::getParameterDefaultValue (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    return parameter != nullptr ? parameter->getDefaultValue() : 0.0f;
}

int CommonPluginWrapper::getParameterNumSteps (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    // The count is passed on unchanged; PluginWrapperElement::getIncrement turns it into a step,
    // so 5 gives 1 / 4 = 0.25, and the largest int counts as continuous.
    return parameter != nullptr ? parameter->getNumSteps() : 0;
}

bool CommonPluginWrapper::isParameterDiscrete (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    return parameter != nullptr && parameter->isDiscrete();
}

juce::String CommonPluginWrapper::getParameterName (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    // getName demands a length limit; the largest int leaves the name uncut.
    return parameter != nullptr ? parameter->getName (std::numeric_limits<int>::max()) : juce::String();
}

juce::String CommonPluginWrapper::getParameterTextForValue (int index, float value) const
{
    const auto processor = getProcessor();
    if (parameterAt (processor, index) == nullptr)
        return {};
    // The interface is unrelated to the JUCE class, so only a run-time cast can find it. Without
    // it the text stays empty, though getParameterText still works.
    if (const auto* text = dynamic_cast<const AudioPluginInstanceExtendedParameterText*> (processor.get()))
        return text->getParameterTextForValue (index, value);
    return {};
}

juce::String CommonPluginWrapper::getParameterText (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
}

bool CommonPluginWrapper::hasParameterText() const
{
    // Casting a null pointer gives null, so a missing processor answers false.
    return dynamic_cast<const AudioPluginInstanceExtendedParameterText*> (getProcessor().get()) != nullptr;
}

float CommonPluginWrapper::getParameterValueForText (int index, const juce::String& text) const
{
    const auto processor = getProcessor();
    if (parameterAt (processor, index) == nullptr)
        return 0.0f;

    // Without the interface the text is read as a plain normalised number: "0.35" gives 0.35,
    // "abc" gives 0, and "50 %" reads as 50 and ends up as 1.
    float value = 0.0f;
    if (const auto* toValue = dynamic_cast<const AudioPluginInstanceExtendedParameterTextToValue*> (processor.get()))
        value = toValue->getParameterValueForText (index, text);
    else
        value = text.trim().getFloatValue();

    // Also catches NaN: a text that means nothing sensible gives the lowest value.
    if (! (value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

bool CommonPluginWrapper::hasParameterTextToValue() const
{
    return dynamic_cast<const AudioPluginInstanceExtendedParameterTextToValue*> (getProcessor().get()) != nullptr;
}

bool CommonPluginWrapper::isParameterAutomatable (int index) const
{
    const auto* parameter = parameterAt (getProcessor(), index);
    return parameter != nullptr && parameter->isAutomatable();
}

juce::AudioProcessorEditor* CommonPluginWrapper::createEditorIfNeeded()
{
    const auto processor = getProcessor();
    // The editor refers to its processor, and the local pointer is released on return, so the
    // caller must keep the processor alive as long as the editor.
    return processor != nullptr ? processor->createEditorIfNeeded() : nullptr;
}
