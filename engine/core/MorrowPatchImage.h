#pragma once

#include <cstddef>
#include <cstdint>

// Why a patch image was refused (ok: it may be applied).
enum class PatchImageStatus : int
{
    ok = 0,
    tooShort, // the buffer ends before the global parameters
    unknownFormat, // neither "StSS" nor "SStS" at byte 0 or byte 60
    unsupportedVersion, // version 220000000 or more
    badPartCount, // negative, or more records than the layout has parts
    truncatedParts, // the buffer ends before the last part record
};

// A patch image in memory (little-endian): magic, version, user value, part count, the patch name and
// four texts, six assignable labels, 256 global parameter values and n part records of a 32-byte name
// and 256 values. The image may start with the 60-byte header of a ".fxp" file. This is a read-only view
// of the caller's bytes: it checks the whole image before anything reads it.
class MorrowPatchImage
{
public:
    static constexpr std::size_t fileHeaderSize = 60;
    static constexpr std::size_t versionOffset = 4;
    static constexpr std::size_t userValueOffset = 16;
    static constexpr std::size_t partCountOffset = 20;
    static constexpr std::size_t nameOffset = 32;
    static constexpr std::size_t nameSize = 32;
    static constexpr std::size_t labelsOffset = 448;
    static constexpr std::size_t labelSize = 16;
    static constexpr std::size_t globalsOffset = 544;
    static constexpr std::size_t partsOffset = 1568;
    static constexpr std::size_t partNameSize = 32;
    static constexpr std::size_t partRecordSize = partNameSize + 256 * 4;
    static constexpr std::int32_t refusedVersion = 220000000;
    static constexpr std::int32_t parameter24FixVersion = 200050508;

    // Text k (1-4): offset and width.
    static constexpr std::size_t textOffsets[5] = { 0, 64, 128, 256, 384 };
    static constexpr std::size_t textSizes[5] = { 0, 64, 128, 128, 64 };

    MorrowPatchImage (const void* bytes, std::size_t size) noexcept;

    // The layout type that decides where part records go: the image's own program type (global 68) when
    // its stored value is in range, else the type the engine has now (loading skips an out-of-range value).
    int layoutType (int currentLayoutType) const noexcept;

    // Checks magic, version, sizes and the part count against the layout.
    PatchImageStatus check (int currentLayoutType) const noexcept;

    // Readers; only meaningful after check() said ok.
    std::int32_t version() const noexcept { return readInt (versionOffset); }
    std::int32_t userValue() const noexcept { return readInt (userValueOffset); }
    std::int32_t partCount() const noexcept { return readInt (partCountOffset); }
    float globalValue (int id) const noexcept;
    float partValue (int record, int id) const noexcept;
    // Texts, terminated within their width and cut to the buffer.
    void name (char* out, std::size_t capacity) const noexcept;
    void text (int k, char* out, std::size_t capacity) const noexcept;
    void label (int slot, char* out, std::size_t capacity) const noexcept; // slot 1-6
    void partName (int record, char* out, std::size_t capacity) const noexcept;

    // Where the image starts in the bytes (0, or 60 after a ".fxp" header); -1 without a magic.
    std::ptrdiff_t start() const noexcept { return base; }

private:
    std::int32_t readInt (std::size_t offset) const noexcept;
    float readFloat (std::size_t offset) const noexcept;
    void readText (std::size_t offset, std::size_t width, char* out, std::size_t capacity) const noexcept;
    bool holds (std::size_t offset, std::size_t length) const noexcept;

    const std::uint8_t* bytes;
    std::size_t size;
    std::ptrdiff_t base = -1;
};
