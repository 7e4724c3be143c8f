#pragma once

// The host's own calls that hand the instance a program or a state chunk (a VST2 host's effSetProgram and
// effSetChunk): the host set them itself and needs no word of the change back. The client marks the calling thread
// for as long as such a call lasts; an announcement of what the host handed over that is made later, on another
// thread, is made under the same mark.
bool hostHandsOverProgramOrChunk() noexcept;

// Marks the calling thread as handing over a program or a chunk for its lifetime (when `handsOver`); nests.
class ScopedHostHandOver
{
public:
    explicit ScopedHostHandOver (bool handsOver = true) noexcept;
    ~ScopedHostHandOver();

    ScopedHostHandOver (const ScopedHostHandOver&) = delete;
    ScopedHostHandOver& operator= (const ScopedHostHandOver&) = delete;

private:
    const bool counted;
};

// A host's call through which the host holds its own audio thread (a host that locks its processing while it loads a
// program): no block renders beside the call, so that a change made in it lands between two blocks as it is made.
// The client marks the calling thread for as long as such a call lasts.
bool hostHoldsAudioThroughCall() noexcept;

// Marks the calling thread as inside such a call for its lifetime (when `holds`); nests.
class ScopedHostHoldsAudio
{
public:
    explicit ScopedHostHoldsAudio (bool holds) noexcept;
    ~ScopedHostHoldsAudio();

    ScopedHostHoldsAudio (const ScopedHostHoldsAudio&) = delete;
    ScopedHostHoldsAudio& operator= (const ScopedHostHoldsAudio&) = delete;

private:
    const bool counted;
};
