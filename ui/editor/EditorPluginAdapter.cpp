#include "ui/editor/EditorPluginAdapter.h"

#include "runtime/DummyAudioThread.h"
#include "ui/lookandfeel/HostedPluginCheck.h"

#include <cmath>
#include <utility>

EditorPluginAdapter::HostUpdater::HostUpdater (std::shared_ptr<juce::AudioPluginInstance> processorToUpdate)
    : processor (std::move (processorToUpdate))
{
}

EditorPluginAdapter::HostUpdater::~HostUpdater()
{
    cancelPendingUpdate();
}

void EditorPluginAdapter::HostUpdater::handleAsyncUpdate()
{
    if (processor == nullptr)
        return;
    for (auto* parameter : processor->getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

EditorPluginAdapter::EditorPluginAdapter (std::shared_ptr<juce::AudioPluginInstance> processorToUse,
                                          PerThreadQueues& queues)
    : NonBlockingEnqueuer (queues), processor (std::move (processorToUse)), hostUpdater (processor)
{
    const int count = processor != nullptr ? processor->getParameters().size() : 0;
    hostGestures.assign ((std::size_t) count, false);
    editorGestures.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
        editorGestures.push_back (std::make_unique<EditorGesture>());

    if (processor != nullptr)
        processor->addListener (this);
}

EditorPluginAdapter::~EditorPluginAdapter()
{
    if (processor != nullptr)
        processor->removeListener (this);
    // A gesture the user left open would stay open in the host for good: end it now.
    for (int i = 0; i < (int) editorGestures.size(); ++i)
        finishGesture (i);
    // Calls still queued on either side never run; one running on another thread is waited for.
    cancelPendingCalls();
}

juce::AudioProcessorParameter* EditorPluginAdapter::parameterAt (int index) const
{
    if (processor == nullptr || index < 0 || index >= (int) editorGestures.size())
        return nullptr;
    const auto& parameters = processor->getParameters();
    return index < parameters.size() ? parameters.getUnchecked (index) : nullptr;
}

juce::PluginDescription EditorPluginAdapter::getPluginDescription() const
{
    return processor != nullptr ? processor->getPluginDescription() : juce::PluginDescription();
}

// --- Programs and state -------------------------------------------------------------------------------

int EditorPluginAdapter::getNumPrograms() const
{
    return isZvtPlugin (getPluginDescription()) ? 0 : CommonPluginWrapper::getNumPrograms();
}

int EditorPluginAdapter::getCurrentProgram() const
{
    return isZvtPlugin (getPluginDescription()) ? 0 : CommonPluginWrapper::getCurrentProgram();
}

juce::String EditorPluginAdapter::getProgramName (int index) const
{
    return isZvtPlugin (getPluginDescription()) ? juce::String() : CommonPluginWrapper::getProgramName (index);
}

void EditorPluginAdapter::setCurrentProgram (int index)
{
    if (processor == nullptr)
        return;
    processor->setCurrentProgram (index);
    // A VST3 host does not re-read the values after a program change by itself.
    if (processor->wrapperType == juce::AudioProcessor::wrapperType_VST3)
        hostUpdater.triggerAsyncUpdate();
}

void EditorPluginAdapter::getStateInformation (juce::MemoryBlock& destination)
{
    if (processor != nullptr)
        processor->getStateInformation (destination);
}

void EditorPluginAdapter::setStateInformation (const juce::MemoryBlock& source)
{
    if (processor != nullptr)
        processor->setStateInformation (source.getData(), (int) source.getSize());
}

// --- Values -------------------------------------------------------------------------------------------

void EditorPluginAdapter::setParameterValueFromAudioThread (int index, float value)
{
    // The audio side may be the consumer of nothing it could wait for here: a full queue drops the change.
    auto* gesture = parameterAt (index) != nullptr ? editorGestures[(std::size_t) index].get() : nullptr;
    if (gesture != nullptr)
        gesture->valuesInFlight.fetch_add (1, std::memory_order_acq_rel);
    const bool posted = tryPostToUIThread (
        [this, index, value, gesture]
        {
            setParameterValueNotifyingHost (index, value);
            if (gesture != nullptr)
            {
                gesture->valuesInFlight.fetch_sub (1, std::memory_order_acq_rel);
                endWhenValuesArrived (index);
            }
        });
    if (! posted && gesture != nullptr)
        gesture->valuesInFlight.fetch_sub (1, std::memory_order_acq_rel);
}

void EditorPluginAdapter::setParameterValueNotifyingHost (int index, float value)
{
    auto* parameter = parameterAt (index);
    if (parameter == nullptr)
        return;
    call (&PluginWrapperListener::parameterChangedInGesture, static_cast<PluginWrapper*> (this), index, value);
    parameter->setValueNotifyingHost (value);
}

void EditorPluginAdapter::setParameterValueOnAudioThread (int index, float value)
{
    tryPostToAudioThread ([this, index, value] { setParameterValue (index, value); });
}

void EditorPluginAdapter::setParameterValue (int index, float value)
{
    auto* parameter = parameterAt (index);
    if (parameter == nullptr)
        return;
    parameter->setValue (value);
    call (&PluginWrapperListener::parameterChanged, static_cast<PluginWrapper*> (this), index, value);
}

// --- Gestures begun by the editor ---------------------------------------------------------------------

void EditorPluginAdapter::beginParameterGesture (int index)
{
    auto* parameter = parameterAt (index);
    if (parameter == nullptr)
        return;
    auto& gesture = *editorGestures[(std::size_t) index];
    if (gesture.open.load())
    {
        // Grabbed again before the host heard the end: the end on its way is void.
        ++gesture.endTicket;
        gesture.endRequested = false;
        return;
    }
    parameter->beginChangeGesture();
    gesture.open.store (true);
}

void EditorPluginAdapter::endParameterGestureDeferred (int index)
{
    if (parameterAt (index) == nullptr || ! editorGestures[(std::size_t) index]->open.load())
        return;

    // Behind every value written so far on the audio side's queue, then back to the message thread. A queue
    // that refuses the request leaves it to the values already on their way.
    const auto ticket = ++editorGestures[(std::size_t) index]->endTicket;
    const bool posted = tryPostToAudioThread (
        [this, index, ticket]
        {
            if (! tryPostToUIThread ([this, index, ticket] { endRequestArrived (index, ticket); }))
                dropped.fetch_add (1, std::memory_order_relaxed);
        });
    if (! posted)
        endRequestArrived (index, ticket);
}

void EditorPluginAdapter::endRequestArrived (int index, unsigned ticket)
{
    auto& gesture = *editorGestures[(std::size_t) index];
    if (ticket != gesture.endTicket)
        return;
    gesture.endRequested = true;
    endWhenValuesArrived (index);
}

void EditorPluginAdapter::endWhenValuesArrived (int index)
{
    auto& gesture = *editorGestures[(std::size_t) index];
    if (! gesture.endRequested || gesture.valuesInFlight.load (std::memory_order_acquire) > 0)
        return;
    gesture.endRequested = false;
    finishGesture (index);
}

void EditorPluginAdapter::endParameterGesture (int index)
{
    if (parameterAt (index) == nullptr)
        return;
    finishGesture (index);
}

void EditorPluginAdapter::finishGesture (int index)
{
    auto* parameter = parameterAt (index);
    if (parameter == nullptr)
        return;
    auto& gesture = *editorGestures[(std::size_t) index];
    if (! gesture.open.load())
        return;
    ++gesture.endTicket;
    gesture.endRequested = false;
    parameter->endChangeGesture();
    gesture.open.store (false);
}

// --- Changes reported by the processor ----------------------------------------------------------------

template <typename Action>
void EditorPluginAdapter::onAudioSide (Action&& action)
{
    if (DummyAudioThread::isInDummyAudioPass())
    {
        action();
        return;
    }
    // The caller may be the host's audio thread, the only one that drains this queue: never wait for room.
    if (! tryPostToAudioThread (std::forward<Action> (action)))
        dropped.fetch_add (1, std::memory_order_relaxed);
}

void EditorPluginAdapter::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    if (index < 0 || index >= (int) hostGestures.size())
        return;
    onAudioSide (
        [this, index, value]
        {
            if (hostGestures[(std::size_t) index])
                call (&PluginWrapperListener::parameterChangedInGesture, static_cast<PluginWrapper*> (this), index,
                      value);
            else
                call (&PluginWrapperListener::parameterChanged, static_cast<PluginWrapper*> (this), index, value);
        });
}

void EditorPluginAdapter::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (index < 0 || index >= (int) hostGestures.size())
        return;
    onAudioSide (
        [this, index]
        {
            hostGestures[(std::size_t) index] = true;
            call (&PluginWrapperListener::gestureBegan, static_cast<PluginWrapper*> (this), index);
        });
}

void EditorPluginAdapter::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (index < 0 || index >= (int) hostGestures.size())
        return;
    onAudioSide (
        [this, index]
        {
            hostGestures[(std::size_t) index] = false;
            call (&PluginWrapperListener::gestureEnded, static_cast<PluginWrapper*> (this), index);
        });
}

void EditorPluginAdapter::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // A change of latency alone (the instance tells the host a new tail length this way) changes nothing the
    // editor shows: the elements are not read again, and an open list or a held control is left as it is.
    if (! details.parameterInfoChanged && ! details.programChanged && ! details.nonParameterStateChanged)
        return;
    onAudioSide ([this] { call (&PluginWrapperListener::processorChanged, static_cast<PluginWrapper*> (this)); });
    // Listeners that touch message-thread state hear the change there, and only there.
    if (! tryPostToUIThread (
            [this]
            { call (&PluginWrapperListener::processorChangedOnMessageThread, static_cast<PluginWrapper*> (this)); }))
        dropped.fetch_add (1, std::memory_order_relaxed);
}
