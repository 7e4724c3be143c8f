#pragma once

#include "engine/GlobalParameterId.h"
#include "engine/PartParameterId.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::harness
{
using Bytes = std::vector<std::uint8_t>;

// Writes engine patch images: magic, version, user value, part count, texts, labels, 256 global values
// and the part records. A new builder holds the engine's global defaults and no parts.
class PatchImageBuilder
{
public:
    PatchImageBuilder();

    PatchImageBuilder& magic (const char (&bytes)[5]);
    PatchImageBuilder& version (std::int32_t value);
    PatchImageBuilder& userValue (std::int32_t value);
    PatchImageBuilder& name (const std::string& text);
    PatchImageBuilder& text (int k, const std::string& value); // 1-4
    PatchImageBuilder& label (int slot, const std::string& text); // 1-6
    PatchImageBuilder& global (int id, float value);
    PatchImageBuilder& global (GlobalParameterId id, float value) { return global (toInt (id), value); }
    // Program type n: global 68 at the middle of the type's value range.
    PatchImageBuilder& programType (int type);

    // Appends a part record holding a fresh part's values; returns its record index.
    int addPart (const std::string& partName);
    PatchImageBuilder& part (int record, int id, float value);
    PatchImageBuilder& part (int record, PartParameterId id, float value) { return part (record, toInt (id), value); }
    // Writes a part count that need not match the records (lying images).
    PatchImageBuilder& partCountWord (std::int32_t n);

    // The image; with fxpHeader it is preceded by a 60-byte file header.
    Bytes build (bool fxpHeader = false) const;

    // A fresh part's 256 values.
    static const std::array<float, 256>& partDefaults();

private:
    struct Record
    {
        std::string name;
        std::array<float, 256> values;
    };

    char magicBytes[4] = { 'S', 't', 'S', 'S' };
    std::int32_t versionWord = 200050508;
    std::int32_t user = 0;
    bool countOverride = false;
    std::int32_t countWord = 0;
    std::string patchName;
    std::array<std::string, 4> texts;
    std::array<std::string, 6> labels;
    std::array<float, 256> globals {};
    std::vector<Record> records;
};
} // namespace vantor::harness
