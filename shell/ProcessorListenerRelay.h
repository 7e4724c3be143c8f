#pragma once

// Passes a processor's notices on to one listener until it is detached.
//
// A processor hands a notice to each listener it finds in its list under the list's lock, but it calls the listener
// outside that lock: once removeListener has returned on one thread, a notice another thread began (the plug-in's
// tick telling of a new tail, a value set on a loading thread) may still be on its way into the listener, or in it.
// A listener that goes away while the processor lives (a VST3 controller the host terminates and releases) listens
// through a relay that lives as long as the processor instead: after the relay is removed from the processor,
// detach() waits for the notices under way to end, and no notice reaches the listener after it. Passing a notice
// never blocks or allocates (the audio thread may send one).

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

class ProcessorListenerRelay final : public juce::AudioProcessorListener
{
public:
    explicit ProcessorListenerRelay (juce::AudioProcessorListener& listenerIn) noexcept : listener (&listenerIn) {}

    ProcessorListenerRelay (const ProcessorListenerRelay&) = delete;
    ProcessorListenerRelay& operator= (const ProcessorListenerRelay&) = delete;

    // Any thread but one inside a notice of this relay (it would wait for itself). Once it returns, the listener
    // is in no notice of this relay and gets none.
    void detach() noexcept
    {
        listener.store (nullptr);
        while (noticesUnderWay.load() != 0)
            std::this_thread::yield();
    }

    bool isAttached() const noexcept { return listener.load() != nullptr; }

    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int index, float value) override
    {
        pass ([&] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChanged (processor, index, value); });
    }

    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        pass ([&] (juce::AudioProcessorListener& l) { l.audioProcessorChanged (processor, details); });
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* processor, int index) override
    {
        pass ([&] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChangeGestureBegin (processor, index); });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* processor, int index) override
    {
        pass ([&] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChangeGestureEnd (processor, index); });
    }

private:
    // The count goes up before the listener is read, and detach() clears the listener before it reads the count
    // (both sequentially consistent): a notice that found the listener is counted when detach() looks.
    template <typename Call>
    void pass (Call&& call)
    {
        noticesUnderWay.fetch_add (1);
        if (auto* l = listener.load())
            call (*l);
        noticesUnderWay.fetch_sub (1);
    }

    std::atomic<juce::AudioProcessorListener*> listener;
    std::atomic<int> noticesUnderWay { 0 };
};
