#pragma once

#include "runtime/LockingPolicies.h"
#include "runtime/Notifier.h"
#include "runtime/Trackable.h"

#include <juce_core/juce_core.h>

namespace juce
{
class AudioPluginInstance;
class AudioProcessorEditor;
class PluginDescription;
} // namespace juce

#include <memory>

class PluginWrapper;

// Hears about changes of the plug-in that a PluginWrapper stands for. Every notification does nothing by
// default, except parameterChangedInGesture, which by default is heard as parameterChanged. Registrations end
// when the listener is destroyed.
class PluginWrapperListener : public Trackable
{
public:
    PluginWrapperListener() = default;
    PluginWrapperListener (const PluginWrapperListener&) = delete;
    PluginWrapperListener& operator= (const PluginWrapperListener&) = delete;
    virtual ~PluginWrapperListener() = default;

    // A parameter's value changed outside a host-reported gesture on it, or was set without telling the host.
    virtual void parameterChanged (PluginWrapper* wrapper, int index, float value);
    // A parameter's value changed while the host reports a gesture on it, or was set from the editor with the
    // host told.
    virtual void parameterChangedInGesture (PluginWrapper* wrapper, int index, float value);
    // The processor reported a change of everything (a program change, a state restore; a change of latency
    // alone is not one). Sent on the audio side, in order with the other audio-side calls.
    virtual void processorChanged (PluginWrapper* wrapper);
    // The same change, sent afterwards on the message thread: the place for listeners that touch
    // message-thread state.
    virtual void processorChangedOnMessageThread (PluginWrapper* wrapper);
    // The host began and ended a change gesture on a parameter.
    virtual void gestureBegan (PluginWrapper* wrapper, int index);
    virtual void gestureEnded (PluginWrapper* wrapper, int index);
    // The wrapper is going away; it must not be used after this returns.
    virtual void wrapperDestroyed (PluginWrapper* wrapper);
};

// What the editor sees of the plug-in: its description, programs, parameters with their values, ranges,
// steps, names and texts, change gestures and state. Listeners are added with add (listener, atEnd) and
// leave with remove (listener) or by being destroyed; a removal during a notification takes effect when the
// notification ends.
class PluginWrapper : public Notifier<PluginWrapperListener, LockingPolicies::SpinLockLocking>, public Trackable
{
public:
    PluginWrapper() = default;
    // Tells every listener still registered that the wrapper is going away.
    virtual ~PluginWrapper();

    virtual bool hasInstance() const = 0;
    virtual juce::String getPluginName() const = 0;
    virtual juce::String getManufacturerName() const = 0;
    virtual juce::PluginDescription getPluginDescription() const = 0;

    virtual int getNumPrograms() const = 0;
    virtual int getCurrentProgram() const = 0;
    virtual juce::String getProgramName (int index) const = 0;
    virtual void setCurrentProgram (int index) = 0;

    virtual int getNumParameters() const = 0;
    virtual bool isValidParameterIndex (int index) const = 0;
    virtual float getParameterValue (int index) const = 0;
    virtual float getParameterRangeStart (int index) const = 0;
    virtual float getParameterRangeEnd (int index) const = 0;
    virtual float getParameterDefaultValue (int index) const = 0;
    virtual int getParameterNumSteps (int index) const = 0;
    virtual bool isParameterDiscrete (int index) const = 0;
    virtual juce::String getParameterName (int index) const = 0;
    // The name cut to `maximumLength` characters where the plug-in can; this default gives the whole name.
    virtual juce::String getParameterName (int index, int maximumLength) const;
    virtual juce::String getParameterTextForValue (int index, float value) const = 0;
    virtual juce::String getParameterText (int index) const = 0;
    virtual bool hasParameterText() const = 0;
    // The value a typed text means, always within 0..1.
    virtual float getParameterValueForText (int index, const juce::String& text) const = 0;
    virtual bool hasParameterTextToValue() const = 0;
    virtual bool isParameterAutomatable (int index) const = 0;

    // Sets a value and tells the host; message thread.
    virtual void setParameterValueNotifyingHost (int index, float value) = 0;
    // Sets a value from the audio side: the host is told later, on the message thread. Never blocks.
    virtual void setParameterValueFromAudioThread (int index, float value) = 0;
    // Sets a value by way of the audio side; any thread.
    virtual void setParameterValueOnAudioThread (int index, float value) = 0;
    // Sets a value without telling the host.
    virtual void setParameterValue (int index, float value) = 0;

    // Change gestures of the editor; message thread. A begin while one is open does nothing.
    virtual void beginParameterGesture (int index) = 0;
    // Ends the gesture a little later, so that a new grab soon after continues it.
    virtual void endParameterGestureDeferred (int index) = 0;
    virtual void endParameterGesture (int index) = 0;

    virtual void getStateInformation (juce::MemoryBlock& destination) = 0;
    virtual void setStateInformation (const juce::MemoryBlock& source) = 0;
    virtual juce::AudioProcessorEditor* createEditorIfNeeded() = 0;

    // The attached processor, or empty.
    virtual std::shared_ptr<juce::AudioPluginInstance> getProcessor() const = 0;
};

// Answers the read-only queries from the processor that getProcessor gives, with neutral values (0, 0.0,
// false, empty texts) when there is none or the parameter index is out of range.
class CommonPluginWrapper : public PluginWrapper
{
public:
    juce::String getPluginName() const override;
    juce::String getManufacturerName() const override;

    int getNumPrograms() const override;
    int getCurrentProgram() const override;
    juce::String getProgramName (int index) const override;

    int getNumParameters() const override;
    bool isValidParameterIndex (int index) const override;
    float getParameterValue (int index) const override;
    float getParameterRangeStart (int index) const override;
    float getParameterRangeEnd (int index) const override;
    float getParameterDefaultValue (int index) const override;
    int getParameterNumSteps (int index) const override;
    bool isParameterDiscrete (int index) const override;
    using PluginWrapper::getParameterName;
    juce::String getParameterName (int index) const override;
    juce::String getParameterTextForValue (int index, float value) const override;
    juce::String getParameterText (int index) const override;
    bool hasParameterText() const override;
    float getParameterValueForText (int index, const juce::String& text) const override;
    bool hasParameterTextToValue() const override;
    bool isParameterAutomatable (int index) const override;

    juce::AudioProcessorEditor* createEditorIfNeeded() override;
};
