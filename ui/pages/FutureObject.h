#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A value computed once by a stored loader, either by a background task or by the first user that needs it
// before it is ready. Owned through std::shared_ptr; background tasks hold a weak pointer.
template <typename T>
class FutureObject
{
public:
    explicit FutureObject (std::function<T()> loaderToUse) : loader (std::move (loaderToUse)) {}

    FutureObject (const FutureObject&) = delete;
    FutureObject& operator= (const FutureObject&) = delete;

    ~FutureObject() { delete value.load (std::memory_order_acquire); }

    // The value; the first caller without it runs the loader (others wait for that run). A loader that
    // throws leaves the object pending and the exception goes to the caller; the next call tries again.
    T get()
    {
        if (const auto* ready = value.load (std::memory_order_acquire))
            return *ready;

        const std::lock_guard lock (mutex);

        if (value.load (std::memory_order_acquire) == nullptr)
        {
            auto* result = new T (loader());
            value.store (result, std::memory_order_release);
            loader = nullptr; // frees what it captured
        }

        return *value.load (std::memory_order_acquire);
    }

    bool isReady() const noexcept { return value.load (std::memory_order_acquire) != nullptr; }

private:
    std::function<T()> loader;
    std::atomic<T*> value { nullptr };
    std::mutex mutex;
};
