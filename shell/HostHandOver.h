#pragma once

// A mark the calling thread carries for as long as a scope lasts: a count of such scopes under way on the thread, so
// that marks nest. The format clients set the marks below around a host's calls; the instance reads them.
class ScopedThreadMark
{
public:
    ScopedThreadMark (const ScopedThreadMark&) = delete;
    ScopedThreadMark& operator= (const ScopedThreadMark&) = delete;

protected:
    // `scopes` is the thread's own count (a thread_local); nothing is counted unless `marks`.
    ScopedThreadMark (int& scopes, bool marks) noexcept;
    ~ScopedThreadMark();

private:
    int* const counted;
};

// The host's own calls that hand the instance a program or a state chunk (a VST2 host's effSetProgram and
// effSetChunk): the host set them itself and needs no word of the change back. The client marks the calling thread
// for as long as such a call lasts; an announcement of what the host handed over that is made later, on another
// thread, is made under the same mark.
bool hostHandsOverProgramOrChunk() noexcept;

class ScopedHostHandOver : private ScopedThreadMark
{
public:
    explicit ScopedHostHandOver (bool handsOver = true) noexcept;
};

// A host's call through which the host holds its own audio thread (a host that locks its processing while it loads a
// program): no block renders beside the call, so that a change made in it lands between two blocks as it is made.
bool hostHoldsAudioThroughCall() noexcept;

class ScopedHostHoldsAudio : private ScopedThreadMark
{
public:
    explicit ScopedHostHoldsAudio (bool holds) noexcept;
};
