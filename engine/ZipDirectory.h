#pragma once

#include "engine/MorrowFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The stored entries of a ZIP archive whose end record is its last 22 bytes (no archive comment). Only
// uncompressed (stored) entries whose local header agrees with the directory are listed; each one's
// data range lies inside the file, and no two listed entries share any byte of data.
struct ZipEntry
{
    std::string name;
    std::int64_t dataOffset = 0;
    std::int64_t size = 0;
};

// More entries than any content archive holds (six kinds of 128 banks); a directory that lists more is
// refused whole.
constexpr int zipEntryLimit = 4096;

// Reads the directory; false when the end record or the directory is not readable, or the directory
// lists more than zipEntryLimit entries. Entries whose data overlaps another entry's are left out. Each
// refusal adds a message to `notes` when given.
bool readZipDirectory (MorrowFile& file, std::vector<ZipEntry>& entries, std::vector<std::string>* notes = nullptr);
