#pragma once

#include "content/writer/ArchiveWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The engine's patch image: every global parameter, the part records and a few texts. Little-endian;
// texts are NUL-terminated within their fields (a longer text is cut to fit).
//
//   0    4     magic "StSS" (or "SStS")
//   4    4     version
//   8    8     zero
//   16   4     user value
//   20   4     part count n
//   24   8     zero
//   32   32    patch name
//   64   64    text 1          128  128  text 2
//   256  128   text 3          384  64   text 4
//   448  96    six assignable labels of 16 bytes
//   544  1024  256 float32 global parameters
//   1568 n x 1056  part records: 32-byte name, 256 float32 part parameters
//
// An image may also be preceded by the 60-byte header of a preset file; readers find the magic at
// byte 0 or at byte 60.
struct PatchPart
{
    std::string name;
    std::array<float, 256> parameters {};
};

struct PatchImage
{
    static constexpr int globalCount = 256;
    static constexpr int maximumParts = 64;
    static constexpr std::int32_t defaultVersion = 200050508;

    std::int32_t version = defaultVersion;
    std::int32_t userValue = 0;
    std::string name;
    std::array<std::string, 4> texts;
    std::array<std::string, 6> labels;
    std::array<float, globalCount> globals {};
    std::vector<PatchPart> parts;
};

struct PatchImageLayout
{
    bool swappedMagic = false; // "SStS" instead of "StSS"
    bool presetFileHeader = false; // the 60-byte header in front of the image
};

constexpr std::size_t patchImageHeaderSize = 1568;
constexpr std::size_t patchPartRecordSize = 1056;
constexpr std::size_t presetFileHeaderSize = 60;

// The image's bytes; empty when it holds more than 64 parts.
Bytes writePatchImage (const PatchImage& image, PatchImageLayout layout = {});

// Reads an image back; nothing when the magic is missing (at byte 0 and at byte 60), the buffer ends
// before the last part record, or the part count is negative or above 64.
std::optional<PatchImage> readPatchImage (const Bytes& bytes);
