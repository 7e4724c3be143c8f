#pragma once

#include "runtime/PerThreadQueues.h"
#include "shell/VantorProcessor.h"
#include "ui/editor/EditorEnvironment.h"
#include "ui/model/NumericDataModelElement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vantor::test
{
// The instance as the editor sees it: its queues, nothing stored, and presets only when asked for (every
// preset file then exists).
class QueuesOnlyEnvironment : public EditorEnvironment
{
public:
    explicit QueuesOnlyEnvironment (PerThreadQueues& q, bool withPresets = false) : queues (q), presets (withPresets) {}

    double readGuiScale() override { return 1.0; }
    void writeGuiScale (double) override {}
    juce::String getUserGuideBaseAddress() override { return {}; }
    juce::String getUpdateFeedBaseAddress() override { return {}; }
    void clearUpdateInfo() override {}
    bool remindLater() override { return false; }
    bool hasPresetList() override { return presets; }
    bool presetFileExists (int) override { return presets; }
    void rescanPresets() override {}
    void setCurrentPresetName (const juce::String&) override {}
    juce::File getPresetFolder() override { return {}; }
    std::optional<juce::String> loadPresetFile (const juce::File&) override { return std::nullopt; }
    std::optional<juce::String> savePresetFile (const juce::File&) override { return std::nullopt; }
    PerThreadQueues* getQueues() override { return &queues; }

private:
    PerThreadQueues& queues;
    bool presets;
};

// The processor as the editor receives it: shared, with a deleter that does nothing.
std::shared_ptr<juce::AudioPluginInstance> unowned (juce::AudioPluginInstance& processor);

// Dispatches message-thread events (timers, asynchronous updates) until `done` says so or ten seconds pass.
bool pumpMessagesUntil (const std::function<bool()>& done);
// Dispatches message-thread events for about `milliseconds`.
void pumpMessagesFor (int milliseconds);

// The host's audio thread: one thread of its own that renders a block whenever asked, and nothing else.
class AudioPassDriver
{
public:
    explicit AudioPassDriver (VantorProcessor& processor);
    ~AudioPassDriver();

    // Renders one block on the audio thread and returns when it is done.
    void pass();
    // Runs `work` on the audio thread and returns when it is done.
    void runOnAudioThread (std::function<void()> work);

private:
    VantorProcessor& processor;
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> job;
    bool jobDone = false;
    bool quit = false;
    std::thread thread;
};

// What the host hears through the processor's listener interface, in order.
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        enum Kind
        {
            begin,
            valueChange,
            end,
            processorChange
        } kind;
        int index = -1;
        float value = 0.0f;
        juce::uint32 time = 0;
    };

    explicit HostRecorder (juce::AudioProcessor& processor);
    ~HostRecorder() override;

    std::vector<Event> events() const;
    int count (Event::Kind kind, int index = -1) const;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

private:
    void add (Event event);

    juce::AudioProcessor& processor;
    mutable std::mutex lock;
    std::vector<Event> recorded;
};

// Every widget of type `Widget` under `parent`, at any depth, in child order.
template <typename Widget>
void collect (juce::Component& parent, std::vector<Widget*>& out)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* widget = dynamic_cast<Widget*> (child))
            out.push_back (widget);
        collect (*child, out);
    }
}

// Counts the notifications of one element.
class CountingListener final : public ElementListener
{
public:
    int values = 0;
    int everything = 0;
    int texts = 0;

    void valueChanged (ElementPtr) override { ++values; }
    void textConversionChanged (ElementPtr) override { ++texts; }
    void elementChanged (ElementPtr) override { ++everything; }
};
} // namespace vantor::test
