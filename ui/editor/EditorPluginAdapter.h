#pragma once

#include "ui/model/NonBlockingEnqueuer.h"
#include "ui/model/PluginWrapper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

// The editor's view of one processor instance for the lifetime of one editor. Values the user sets travel
// to the audio side and back before they reach the processor and the host; changes the processor reports
// (host automation, programs, gestures) are delivered on the audio side in order with the other audio-side
// calls, and whole-processor changes once more on the message thread. After a program change a VST3 host
// is given every value again.
//
// The editor passes the processor with a deleter that does nothing: the adapter never owns it.
class EditorPluginAdapter final : public CommonPluginWrapper,
                                  private NonBlockingEnqueuer,
                                  private juce::AudioProcessorListener
{
public:
    // Re-announces every parameter value to the host (and the processor's listeners); message thread.
    class HostUpdater final : public juce::AsyncUpdater
    {
    public:
        explicit HostUpdater (std::shared_ptr<juce::AudioPluginInstance> processorToUpdate);
        ~HostUpdater() override;
        void handleAsyncUpdate() override;

    private:
        std::shared_ptr<juce::AudioPluginInstance> processor;
    };

    EditorPluginAdapter (std::shared_ptr<juce::AudioPluginInstance> processor, PerThreadQueues& queues);
    ~EditorPluginAdapter() override;

    bool hasInstance() const override { return processor != nullptr; }
    juce::PluginDescription getPluginDescription() const override;

    int getNumPrograms() const override;
    int getCurrentProgram() const override;
    juce::String getProgramName (int index) const override;
    void setCurrentProgram (int index) override;

    void setParameterValueNotifyingHost (int index, float value) override;
    void setParameterValueFromAudioThread (int index, float value) override;
    void setParameterValueOnAudioThread (int index, float value) override;
    void setParameterValue (int index, float value) override;

    // A gesture begun while the end of the previous one is still on its way carries on as the same gesture.
    void beginParameterGesture (int index) override;
    // The host hears the end once every value written before it has reached the host: the request travels the
    // values' own way, through the audio side and back.
    void endParameterGestureDeferred (int index) override;
    void endParameterGesture (int index) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const juce::MemoryBlock& source) override;

    std::shared_ptr<juce::AudioPluginInstance> getProcessor() const override { return processor; }

    // Calls of this adapter posted and not yet run (for tests and diagnostics).
    int getCallsInFlight() const noexcept { return getPendingCalls(); }
    // Processor notifications that found a full queue and were given up.
    int getDroppedNotifications() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    // juce::AudioProcessorListener: any thread; each only decides where its action runs.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::AudioProcessorParameter* parameterAt (int index) const;
    // Runs `action` at once inside a pass of the dummy audio thread, else on the audio side.
    template <typename Action>
    void onAudioSide (Action&& action);
    void finishGesture (int index);
    // Message thread: the end request `ticket` of a gesture came back from the audio side.
    void endRequestArrived (int index, unsigned ticket);
    // Message thread: ends a requested gesture end once no value of it is on its way to the host.
    void endWhenValuesArrived (int index);

    std::shared_ptr<juce::AudioPluginInstance> processor;
    // Host-reported gestures in progress; touched on the audio side only.
    std::vector<bool> hostGestures;
    // A gesture the editor began and has not ended, with the values of it that are on their way to the host.
    struct EditorGesture
    {
        std::atomic<bool> open { false };
        // Counted up on the audio side as a value leaves for the message thread, down once the host has it.
        std::atomic<int> valuesInFlight { 0 };
        // Message thread: the end request that counts (a gesture begun again voids the earlier ones), and
        // whether it has arrived.
        unsigned endTicket = 0;
        bool endRequested = false;
    };
    std::vector<std::unique_ptr<EditorGesture>> editorGestures;
    HostUpdater hostUpdater;
    std::atomic<int> dropped { 0 };
};
