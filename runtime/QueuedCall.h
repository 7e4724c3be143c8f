#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// One queued callable, stored in place (no allocation), with a target tag and an atomic state word.
class QueuedCall
{
public:
    static constexpr std::size_t storageSize = 168;

    // State word: target tag in the high bits; bit 0 queued; bit 1 running (both: a canceller waits).
    static constexpr std::uint64_t queuedBit = 1;
    static constexpr std::uint64_t runningBit = 2;
    static constexpr std::uint64_t stateBits = 3;

    // The tag of calls posted for `target`: its address with the two low bits cleared.
    static std::uint64_t tagFor (const void* target) noexcept
    {
        return reinterpret_cast<std::uintptr_t> (target) & ~stateBits;
    }

    QueuedCall() noexcept = default;

    template <typename Callable>
    requires (! std::is_same_v<std::decay_t<Callable>, QueuedCall>)
        QueuedCall (Callable&& callable) // NOLINT: implicit on purpose, queues take callables
    {
        using Stored = std::decay_t<Callable>;
        static_assert (sizeof (Stored) <= storageSize, "a queued callable must fit in the in-place storage");
        static_assert (alignof (Stored) <= alignof (std::max_align_t), "a queued callable must not be over-aligned");
        static_assert (std::is_nothrow_move_constructible_v<Stored>, "a queued callable must move without throwing");

        ::new (static_cast<void*> (storage)) Stored (std::forward<Callable> (callable));
        invoker = [] (void* s) { (*std::launder (static_cast<Stored*> (s)))(); };
        manager = &manage<Stored>;
    }

    QueuedCall (QueuedCall&& other) noexcept { *this = std::move (other); }

    // Destroys this call's callable, moves the other one in and leaves the other empty.
    QueuedCall& operator= (QueuedCall&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            other.manager (Operation::move, storage, other.storage);
            std::swap (invoker, other.invoker);
            std::swap (manager, other.manager);
        }
        return *this;
    }

    QueuedCall (const QueuedCall&) = delete;
    QueuedCall& operator= (const QueuedCall&) = delete;

    ~QueuedCall() { manager (Operation::destroy, storage, nullptr); }

    explicit operator bool() const noexcept { return manager (Operation::holds, nullptr, nullptr); }

    // Calls the stored callable; an empty call raises std::bad_function_call.
    void operator()() { invoker (storage); }

    // Runs the call on this thread as a call for `tag` (see Detail::RunningCall).
    void runFor (std::uint64_t tag);

    void reset() noexcept
    {
        manager (Operation::destroy, storage, nullptr);
        invoker = &emptyInvoker;
        manager = &emptyManager;
    }

    std::atomic<std::uint64_t> state { 0 };

private:
    enum class Operation
    {
        move,
        destroy,
        holds
    };

    using Invoker = void (*) (void*);
    using Manager = bool (*) (Operation, void*, void*);

    [[noreturn]] static void emptyInvoker (void*) { throw std::bad_function_call(); }
    static bool emptyManager (Operation, void*, void*) noexcept { return false; }

    template <typename Stored>
    static bool manage (Operation operation, void* destination, void* source) noexcept
    {
        switch (operation)
        {
            case Operation::move:
            {
                auto* from = std::launder (static_cast<Stored*> (source));
                ::new (destination) Stored (std::move (*from));
                from->~Stored();
                return true;
            }
            case Operation::destroy: std::launder (static_cast<Stored*> (destination))->~Stored(); return true;
            case Operation::holds: return true;
        }
        return false;
    }

    Invoker invoker = &emptyInvoker;
    Manager manager = &emptyManager;
    alignas (std::max_align_t) unsigned char storage[storageSize];
};

namespace Detail
{
// The queued calls running on the calling thread, innermost first. A poster that dies inside one of its
// own calls finds it here instead of waiting for itself.
class RunningCall
{
public:
    RunningCall (const QueuedCall& call, std::uint64_t tag) noexcept : call (&call), tag (tag), outer (innermost)
    {
        innermost = this;
    }
    ~RunningCall() { innermost = outer; }
    RunningCall (const RunningCall&) = delete;
    RunningCall& operator= (const RunningCall&) = delete;

    // The call now running on this thread (null outside any).
    static RunningCall* current() noexcept { return innermost; }
    static bool isRunningOnThisThread (const QueuedCall& call) noexcept;
    // Marks the calls for `tag` running on this thread as belonging to a destroyed target; returns how many
    // were newly marked.
    static int markTargetDestroyed (std::uint64_t tag) noexcept;

    bool isTargetDestroyed() const noexcept { return targetDestroyed; }

private:
    const QueuedCall* call;
    std::uint64_t tag;
    bool targetDestroyed = false;
    RunningCall* outer;
    static thread_local RunningCall* innermost;
};
} // namespace Detail
