#pragma once

#include "engine/core/PatchTextStore.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

// What callers see of the loaded patch's texts: each read and write takes the structure lock, as the patch
// loads that replace the texts hold it. A view on the engine's text store, made for each use.
class PatchTextAccess
{
public:
    PatchTextAccess (PatchTextStore& textStore, std::recursive_mutex& structureLock) noexcept
        : store (textStore), lock (structureLock)
    {
    }

    // Index 0 the patch name, -9 text 1, -10 text 2, -7 text 3, -8 text 4, -6 to -1 labels 1-6, 1-64 part names.
    void set (int index, const char* text);
    void get (int index, char* out, std::size_t capacity) const;
    // The label of an assignable global parameter ("error" for any other id).
    void assignableName (int globalId, char* out, std::size_t capacity) const;
    std::int32_t userValue() const noexcept { return store.userValue(); }

private:
    PatchTextStore& store;
    std::recursive_mutex& lock;
};
