#pragma once

#include "platform/StatusResult.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A small file class whose operations report a StatusResult.
class PosixFileIO
{
public:
    PosixFileIO() = default;
    ~PosixFileIO();

    PosixFileIO (const PosixFileIO&) = delete;
    PosixFileIO& operator= (const PosixFileIO&) = delete;

    // Opens in the given mode (text or binary); the size stays -1. A failure is also written to the log.
    StatusResult FOpen (const std::string& path, const char* mode);
    // FOpen, then measures the size.
    StatusResult openBinary (const std::string& path, const char* mode);

    // Reads exactly `count` bytes: code 0 when all were read, -1 at the end of the file.
    StatusResult read (void* buffer, std::size_t count);
    // Reads one line (kept with its line end, NUL-terminated).
    StatusResult readLine (char* buffer, std::size_t capacity);
    // The C runtime's seek result (0 on success).
    int seek (std::int64_t offset, int origin);
    // Reads `count` bytes at `position` without moving the file position (0 when all were read).
    StatusResult readAt (std::int64_t position, void* buffer, std::size_t count);
    void close();

    bool isOpen() const noexcept { return handle != nullptr; }
    std::int64_t size() const noexcept { return fileSize; }

private:
    std::FILE* handle = nullptr;
    std::int64_t fileSize = -1;
};
