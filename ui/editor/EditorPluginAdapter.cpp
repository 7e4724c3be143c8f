#include "ui/editor/EditorPluginAdapter.h"

#include "runtime/DummyAudioThread.h"
#include "ui/lookandfeel/HostedPluginCheck.h"

#include <cmath>
#include <utility>

namespace
{
// JUCE's timer thread counts a new timer's delay from its last wake-up, which may lie up to 100 ms before
// the timer was started, so a timer can fire that much early. The call checks the clock when it fires and
// waits again for whatever is left.
void callNoEarlierThan (double deadlineMs, std::function<void()> callback)
{
    const auto remaining = deadlineMs - juce::Time::getMillisecondCounterHiRes();
    if (remaining <= 0.0)
    {
        callback();
        return;
    }
    juce::Timer::callAfterDelay ((int) std::ceil (remaining), [deadlineMs, callback = std::move (callback)]() mutable
                                 { callNoEarlierThan (deadlineMs, std::move (callback)); });
}
} // namespace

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
    : NonBlockingEnqueuer (queues),
      processor (std::move (processorToUse)),
      hostUpdater (processor),
      existence (std::make_shared<EditorPluginAdapter*> (this))
{
    const int count = processor != nullptr ? processor->getParameters().size() : 0;
    hostGestures.assign ((std::size_t) count, false);
    editorGestures.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
        editorGestures.push_back (std::make_unique<std::atomic<bool>> (false));

    if (processor != nullptr)
        processor->addListener (this);
}

EditorPluginAdapter::~EditorPluginAdapter()
{
    if (processor != nullptr)
        processor->removeListener (this);
    existence.reset();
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
    tryPostToUIThread ([this, index, value] { setParameterValueNotifyingHost (index, value); });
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
    if (parameter == nullptr || editorGestures[(std::size_t) index]->load())
        return;
    parameter->beginChangeGesture();
    editorGestures[(std::size_t) index]->exchange (true);
}

void EditorPluginAdapter::endParameterGestureDeferred (int index)
{
    if (parameterAt (index) == nullptr || ! editorGestures[(std::size_t) index]->load())
        return;

    // The pending end may outlive the adapter: it holds only a weak reference.
    std::weak_ptr<EditorPluginAdapter*> weak = existence;
    callNoEarlierThan (juce::Time::getMillisecondCounterHiRes() + gestureEndDelayMs,
                       [weak, index]
                       {
                           if (const auto alive = weak.lock())
                               (*alive)->finishGesture (index);
                       });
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
    if (parameter == nullptr || ! editorGestures[(std::size_t) index]->load())
        return;
    parameter->endChangeGesture();
    editorGestures[(std::size_t) index]->exchange (false);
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

void EditorPluginAdapter::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    onAudioSide ([this] { call (&PluginWrapperListener::processorChanged, static_cast<PluginWrapper*> (this)); });
    // Listeners that touch message-thread state hear the change there, and only there.
    if (! tryPostToUIThread (
            [this]
            { call (&PluginWrapperListener::processorChangedOnMessageThread, static_cast<PluginWrapper*> (this)); }))
        dropped.fetch_add (1, std::memory_order_relaxed);
}
