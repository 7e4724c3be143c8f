#pragma once

#include "engine/ContentBlock.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class GlobalParameters;
class MorrowContent;

// The engine's two tuning tables: each refers to a content item (bank x 256 + item, 0x8080 for none) that
// the structure writer loads when the global parameters choose another one, and whose handle note starts
// read (one acquire load each).
class TuningTables
{
public:
    static constexpr int none = 0x8080;

    explicit TuningTables (MorrowContent* engineContent) noexcept;

    TuningTables (const TuningTables&) = delete;
    TuningTables& operator= (const TuningTables&) = delete;

    // Structure writer: table 0 or 1 takes the item its bank and item parameters now choose (a bank or item
    // of 128 or more: none), loaded here; true when it replaced an item, whose key is then in `released`
    // for the content's deferred release.
    bool follow (int table, const GlobalParameters& globals, std::uint32_t& released);
    // At the engine's end, with no voice sounding: unloads both items at once.
    void unloadAll();

    // The names of a table's bank and item, as the content gives them.
    void names (int table, char (&bank)[64], char (&item)[64]) const;

    // What note starts read: the handle of each table's item, null for none.
    const std::array<std::atomic<ContentHandle*>, 2>& handles() const noexcept { return handle; }

private:
    MorrowContent* const content;
    std::array<std::atomic<int>, 2> reference {};
    std::array<std::atomic<ContentHandle*>, 2> handle {};
};
