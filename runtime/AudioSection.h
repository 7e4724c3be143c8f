#pragma once

#include <atomic>

// The audio side's section: a host block or a dummy pass holds it while it runs the audio side. It is only
// ever tried, never waited for: a caller that finds it busy skips its pass. Not recursive.
class AudioSection
{
public:
    bool tryEnter() noexcept { return ! busy.exchange (true, std::memory_order_acquire); }
    void exit() noexcept { busy.store (false, std::memory_order_release); }

    // Holds the section for the scope when it was free.
    class ScopedTry
    {
    public:
        explicit ScopedTry (AudioSection& s) noexcept : section (s), entered (s.tryEnter()) {}
        ~ScopedTry()
        {
            if (entered)
                section.exit();
        }
        ScopedTry (const ScopedTry&) = delete;
        ScopedTry& operator= (const ScopedTry&) = delete;

        bool isEntered() const noexcept { return entered; }

    private:
        AudioSection& section;
        const bool entered;
    };

private:
    std::atomic<bool> busy { false };
};
