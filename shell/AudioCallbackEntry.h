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
    // Within the callback, before the client sets the parameter of this index: the host placed the change at
    // this sample of the coming block (a format that says where; the value itself still arrives by the
    // parameter). A processor that keeps such a change to its sample takes note; others need not.
    virtual void parameterChangeAt (int /*parameterIndex*/, int /*sampleOffset*/) noexcept {}
};

// The interface of a processor that offers it, or null. A client asks once, when it makes the processor:
// the cast walks the processor's class tree, which a block should not pay for.
template <typename Processor>
AudioCallbackEntry* audioCallbackEntryOf (Processor* processor) noexcept
{
    return dynamic_cast<AudioCallbackEntry*> (processor);
}

// Tells a processor that offers the interface about one host callback for the lifetime of the scope.
class ScopedAudioCallback
{
public:
    explicit ScopedAudioCallback (AudioCallbackEntry* entryOrNull) noexcept : entry (entryOrNull)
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
    AudioCallbackEntry* const entry;
};
