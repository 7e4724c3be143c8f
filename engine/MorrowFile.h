#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The content manager's view of a file: opened by a factory, read by absolute position.
class MorrowFile
{
public:
    virtual ~MorrowFile() = default;

    virtual bool isOpen() const = 0;
    virtual std::int64_t size() const = 0;
    // Absolute position from the start; true on success.
    virtual bool seek (std::int64_t position) = 0;
    // Returns the number of bytes read.
    virtual std::size_t read (void* buffer, std::size_t count) = 0;
    // Reads one line, keeping its line end, NUL-terminated, at most capacity - 1 characters.
    virtual bool readLine (char* buffer, std::size_t capacity) = 0;

    // Reads `count` bytes at `position` without disturbing other readers of the same file: several
    // threads read the archive at once. The default locks one seek+read pair; files that can read by
    // position override it.
    virtual std::size_t readAt (std::int64_t position, void* buffer, std::size_t count);

private:
    std::mutex seekAndRead;
};

class MorrowFileFactory
{
public:
    virtual ~MorrowFileFactory() = default;
    // Always returns an object (null only when out of memory); the caller tests isOpen.
    virtual std::unique_ptr<MorrowFile> open (const std::string& path, const char* mode) = 0;
};
