#pragma once

// What a processor hears from a plug-in client around a host's audio callback, before the client hands it
// the parameter changes that came with the block: the processor then knows the calling thread as its
// audio thread from the first value on, not only from its first block.
class AudioCallbackEntry
{
public:
    virtual ~AudioCallbackEntry() = default;

    // The host's audio callback begins on the calling thread (no lock, no allocation).
    virtual void audioCallbackStarting() noexcept = 0;
    // The same callback ends, whether or not it rendered a block.
    virtual void audioCallbackEnded() noexcept = 0;
};

// Tells a processor that offers the interface about one host callback for the lifetime of the scope.
template <typename Processor>
class ScopedAudioCallback
{
public:
    explicit ScopedAudioCallback (Processor* processor) noexcept : entry (dynamic_cast<AudioCallbackEntry*> (processor))
    {
        if (entry != nullptr)
            entry->audioCallbackStarting();
    }

    ~ScopedAudioCallback()
    {
        if (entry != nullptr)
            entry->audioCallbackEnded();
    }

    ScopedAudioCallback (const ScopedAudioCallback&) = delete;
    ScopedAudioCallback& operator= (const ScopedAudioCallback&) = delete;

private:
    AudioCallbackEntry* entry;
};
