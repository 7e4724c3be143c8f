#pragma once

#include "engine/MorrowFile.h"

#include <cstdio>

// A file read through the C runtime's buffered files. An empty file counts as not open.
class MorrowFile_stdio final : public MorrowFile
{
public:
    MorrowFile_stdio (const std::string& path, const char* mode);
    ~MorrowFile_stdio() override;

    MorrowFile_stdio (const MorrowFile_stdio&) = delete;
    MorrowFile_stdio& operator= (const MorrowFile_stdio&) = delete;

    bool isOpen() const override;
    std::int64_t size() const override;
    bool seek (std::int64_t position) override;
    std::size_t read (void* buffer, std::size_t count) override;
    bool readLine (char* buffer, std::size_t capacity) override;
    std::size_t readAt (std::int64_t position, void* buffer, std::size_t count) override;

    // When the open file was last modified, in nanoseconds since the epoch (0 when not open).
    std::int64_t modifiedNanoseconds() const noexcept { return modified; }

private:
    std::FILE* handle = nullptr;
    std::int64_t fileSize = 0;
    std::int64_t modified = 0;
};

// The default factory of the content manager.
class MorrowFileFactory_stdio final : public MorrowFileFactory
{
public:
    std::unique_ptr<MorrowFile> open (const std::string& path, const char* mode) override;
};
