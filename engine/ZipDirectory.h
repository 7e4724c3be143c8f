#pragma once

#include "engine/MorrowFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The stored entries of a ZIP archive whose end record is its last 22 bytes (no archive comment). Only
// uncompressed (stored) entries whose local header agrees with the directory are listed; each one's
// data range lies inside the file.
struct ZipEntry
{
    std::string name;
    std::int64_t dataOffset = 0;
    std::int64_t size = 0;
};

// Reads the directory; false when the end record or the directory is not readable.
bool readZipDirectory (MorrowFile& file, std::vector<ZipEntry>& entries);
