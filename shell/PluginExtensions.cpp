/*
 * Carries loading progress and voice requests from an instance to its host. Loader reports pass
 * through ContentLoadingProgress into the progress feedback, whose setters change the fields under
 * the lock and then let notify call the host. Voice requests take a separate path, through an
 * atomic listener pointer and no lock.
 */
#include "shell/PluginExtensions.h"

void AudioPluginInstanceExtendedProgressFeedback::setProgressCallback (ProgressCallback newCallback)
{
    const std::lock_guard guard (lock);
    callback = std::move (newCallback);
}

void AudioPluginInstanceExtendedProgressFeedback::setProgress (std::optional<float> fraction, const juce::String& text)
{
    std::unique_lock guard (lock);
    progress = fraction;
    if (text.isNotEmpty())
        statusText = text;
    // Comes last because notify releases the lock: no field may be touched after it.
    notify (guard);
}

void AudioPluginInstanceExtendedProgressFeedback::setStatus (const juce::String& text)
{
    std::unique_lock guard (lock);
    statusText = text;
    progress = 0.0f;
    notify (guard);
}

void AudioPluginInstanceExtendedProgressFeedback::clearProgress()
{
    std::unique_lock guard (lock);
    progress.reset();
    notify (guard);
}

std::optional<float> AudioPluginInstanceExtendedProgressFeedback::getProgress() const
{
    const std::lock_guard guard (lock);
    return progress;
}

void AudioPluginInstanceExtendedProgressFeedback::notify (std::unique_lock<std::mutex>& guard)
{
    // The host's callback runs outside the lock: it may ask for the status or set a new callback.
    auto toCall = callback;
    const auto fraction = progress;
    const auto text = statusText;
    guard.unlock();
    if (toCall)
        toCall (fraction, text);
}

VoiceManageable::~VoiceManageable() = default;

bool VoiceManageable::mayStartVoice (int cost)
{
    // Read once, so the null test and the call use the same pointer even if the host changes it in
    // between.
    auto* current = getVoiceListener();
    return current == nullptr || current->mayStartVoice (*this, cost);
}

void VoiceManageable::announceGoingAway()
{
    // The exchange makes a repeated call do nothing, and later voice requests are granted as if no
    // listener had been set.
    if (auto* current = listener.exchange (nullptr, std::memory_order_acq_rel))
        current->voiceManageableGoingAway (*this);
}

void ContentLoadingProgress::report (bool busy, int loaded, int pending, const juce::String& name)
{
    if (busy != busyNow.load (std::memory_order_relaxed))
    {
        busyNow.store (busy, std::memory_order_relaxed);
        if (busy)
            feedback.setStatus (name);
        else
            feedback.clearProgress();
    }

    if (busy)
    {
        const int total = loaded + pending;
        // With 3 loaded and 1 pending this reports 0.75; on the first busy report the callback
        // hears 0 from setStatus just before.
        feedback.setProgress (total > 0 ? (float) loaded / (float) total : 0.0f, name);
    }
}
