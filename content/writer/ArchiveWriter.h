#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Builds a content archive: a ZIP file of stored entries (no compression, no extra fields, no comments)
// whose end record is its last 22 bytes.
class ArchiveWriter
{
public:
    void addEntry (std::string name, Bytes data);

    // The whole archive.
    Bytes build() const;
    // Writes the archive to a file; false on failure.
    bool writeTo (const std::string& path) const;

private:
    struct Entry
    {
        std::string name;
        Bytes data;
    };
    std::vector<Entry> entries;
};

std::uint32_t crc32Of (const Bytes& data);

// Little-endian writers shared by the builders.
void putU16 (Bytes& out, std::uint16_t v);
void putU32 (Bytes& out, std::uint32_t v);
void putI32 (Bytes& out, std::int32_t v);
void putF32 (Bytes& out, float v);
void setI32 (Bytes& out, std::size_t offset, std::int32_t v);
