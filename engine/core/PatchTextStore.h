#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class MorrowPatchImage;

// The texts of the loaded patch: its name, four free texts, the six assignable labels and the 64 part
// names, addressed by text slot (PatchTextSlot), and the patch's user value. Fields may fill their width
// without a terminator, as in the patch image. Written by the structure writer and read under its lock;
// the user value is a word any thread reads.
class PatchTextStore
{
public:
    static constexpr int partCount = 64;
    static constexpr int labelSize = 16;
    static constexpr int partNameSize = 32;

    // Index 0 the patch name, -9 text 1, -10 text 2, -7 text 3, -8 text 4, -6 to -1 labels 1-6, 1-64 part
    // names; other indexes are ignored (get writes "").
    void set (int index, const char* text);
    void get (int index, char* out, std::size_t capacity) const;
    // The label of assignable slot 1 to 6.
    void label (int slot, char* out, std::size_t capacity) const;

    // A patch load takes the image's name, texts and labels, and the names of its part records.
    void takeImageTexts (const MorrowPatchImage& image);
    void takePartName (const MorrowPatchImage& image, int record, int part);
    void clearPartName (int part) noexcept { partNames[part - 1][0] = '\0'; }
    // The empty patch: no name, texts or labels, user value 0 (part names stay).
    void clearForEmptyPatch();

    std::int32_t userValue() const noexcept { return user.load (std::memory_order_relaxed); }

private:
    char patchName[32] = {};
    char texts[4][128] = {};
    char labels[6][labelSize] = {};
    char partNames[partCount][partNameSize] = {};
    std::atomic<std::int32_t> user { 0 };
};
