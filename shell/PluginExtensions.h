#pragma once

#include "runtime/Trackable.h"
#include "ui/model/PluginTextInterfaces.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// The extended plug-in interfaces through which a host of the sibling brand drives an instance beyond
// what the plug-in formats offer: parameter groups and texts, loading progress, voice management, MIDI
// control and the pitch-bend range.

class AudioPluginInstanceExtendedParameters
{
public:
    virtual ~AudioPluginInstanceExtendedParameters() = default;

    // The name of the group a parameter belongs to; empty when it belongs to none.
    virtual juce::String getParameterGroupNameOfIndex (int index) = 0;
    // Extension flags of the parameter interface; this product sets none.
    virtual int getParameterExtensionFlags() = 0;
};

// Loading progress for the host: a fraction (none while idle) and a status text, handed to a callback
// the host sets. Reported from the background loading thread; the host may set the callback on any
// thread, so the fields are guarded (never from the audio thread).
class AudioPluginInstanceExtendedProgressFeedback : public Trackable
{
public:
    using ProgressCallback = std::function<void (std::optional<float> fraction, const juce::String& status)>;

    virtual ~AudioPluginInstanceExtendedProgressFeedback() = default;

    void setProgressCallback (ProgressCallback callback);

    // Progress = fraction; the status text is replaced unless text is empty; the callback hears both.
    void setProgress (std::optional<float> fraction, const juce::String& text);
    // Status text = text, progress 0; the callback hears both.
    void setStatus (const juce::String& text);

    // Loading went idle: no progress, and the callback hears the last status text.
    void clearProgress();

    std::optional<float> getProgress() const;

private:
    void notify (std::unique_lock<std::mutex>& lock);

    mutable std::mutex lock;
    ProgressCallback callback;
    juce::String statusText;
    std::optional<float> progress;
};

class VoiceManageable;

// The host's voice accounting; every operation is told which instance asks.
class VoiceManageableListener
{
public:
    virtual ~VoiceManageableListener() = default;

    virtual bool mayStartVoice (VoiceManageable& source, int cost) = 0;
    virtual void voiceStarted (VoiceManageable& source, int cost) = 0;
    virtual void voiceEnded (VoiceManageable& source, int cost) = 0;
    virtual void allVoicesEnded (VoiceManageable& source) = 0;
    virtual void voiceManageableGoingAway (VoiceManageable& source) = 0;
};

// An instance whose voices a host may count and limit. The listener is set by the host on any thread and
// read by the engine on the audio thread.
class VoiceManageable
{
public:
    virtual ~VoiceManageable();

    void setVoiceListener (VoiceManageableListener* newListener) noexcept
    {
        listener.store (newListener, std::memory_order_release);
    }
    VoiceManageableListener* getVoiceListener() const noexcept { return listener.load (std::memory_order_acquire); }

    // True when no listener is set; otherwise the listener decides.
    bool mayStartVoice (int cost);

    // Host requests: the first does nothing here; the second frees a voice when one is quiet enough.
    virtual void voiceManagementChanged() {}
    virtual void freeVoice (int urgency) = 0;

protected:
    // The most derived destructor calls this first, while the instance is still whole.
    void announceGoingAway();

private:
    std::atomic<VoiceManageableListener*> listener { nullptr };
};

class AudioPluginInstanceExtendedMidiControl
{
public:
    virtual ~AudioPluginInstanceExtendedMidiControl() = default;

    // Starts the notes the engine has queued, now.
    virtual void processPendingNotesNow() = 0;
    // One MIDI message whose time stamp is its sample offset in the current block (audio thread).
    virtual void sendMidiMessage (const juce::MidiMessage& message) = 0;
};

class AudioPluginInstanceExtendedBendRange
{
public:
    virtual ~AudioPluginInstanceExtendedBendRange() = default;

    virtual void setBendRangeUp (int semitones) = 0;
    virtual void setBendRangeDown (int semitones) = 0;
    virtual void setUseHostBendRange (bool useHostRange) = 0;
};

// Turns the content loader's reports into progress feedback: the status (the given name) when loading
// becomes busy, the fraction loaded while it is busy, and no progress once it is idle again.
class ContentLoadingProgress
{
public:
    explicit ContentLoadingProgress (AudioPluginInstanceExtendedProgressFeedback& target) noexcept : feedback (target)
    {
    }

    void report (bool busy, int loaded, int pending, const juce::String& name);
    bool isBusy() const noexcept { return busyNow.load (std::memory_order_relaxed); }

private:
    AudioPluginInstanceExtendedProgressFeedback& feedback;
    std::atomic<bool> busyNow { false };
};
