/*
 * Implements the file interface on a C stdio stream. The constructor does all the opening and
 * measures the size once; a failure there leaves the handle null, which the other methods test
 * before using the stream. seek, read and readLine share the stream's position, while readAt reads
 * through the descriptor and takes no lock.
 */
#include "engine/MorrowFile_stdio.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

MorrowFile_stdio::MorrowFile_stdio (const std::string& path, const char* mode)
{
    if (path.empty() || mode == nullptr)
        return;

    // Regular files only: opening a pipe could wait for a writer for ever, and a folder or a device has
    // no size to read.
    struct stat info
    {
    };
    if (::stat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    handle = std::fopen (path.c_str(), mode);
    if (handle == nullptr)
        return;
    // The path may name another file by the time fopen runs, so the opened one is checked again;
    // its info also supplies the modification time.
    if (::fstat (fileno (handle), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        std::fclose (handle);
        handle = nullptr;
        return;
    }
    constexpr std::int64_t nanosecondsPerSecond = 1000000000;
    modified = static_cast<std::int64_t> (info.st_mtim.tv_sec) * nanosecondsPerSecond + info.st_mtim.tv_nsec;

    if (fseeko (handle, 0, SEEK_END) == 0)
        fileSize = ftello (handle);
    // ftello gives -1 on failure; as 0 it makes isOpen false.
    if (fileSize < 0)
        fileSize = 0;
    fseeko (handle, 0, SEEK_SET);
}

MorrowFile_stdio::~MorrowFile_stdio()
{
    if (handle != nullptr)
        std::fclose (handle);
}

bool MorrowFile_stdio::isOpen() const
{
    // An empty file counts as not open, though its handle is held until destruction.
    return handle != nullptr && fileSize != 0;
}

std::int64_t MorrowFile_stdio::size() const
{
    return fileSize;
}

bool MorrowFile_stdio::seek (std::int64_t position)
{
    return handle != nullptr && position >= 0 && fseeko (handle, static_cast<off_t> (position), SEEK_SET) == 0;
}

std::size_t MorrowFile_stdio::read (void* buffer, std::size_t count)
{
    if (handle == nullptr || buffer == nullptr)
        return 0;
    return std::fread (buffer, 1, count, handle);
}

bool MorrowFile_stdio::readLine (char* buffer, std::size_t capacity)
{
    if (handle == nullptr || buffer == nullptr || capacity < 2)
        return false;
    // fgets takes its limit as an int, so a larger capacity is clamped.
    const int limit = capacity > static_cast<std::size_t> (INT_MAX) ? INT_MAX : static_cast<int> (capacity);
    return std::fgets (buffer, limit, handle) != nullptr;
}

std::size_t MorrowFile_stdio::readAt (std::int64_t position, void* buffer, std::size_t count)
{
    // A positional read leaves the stream's own position alone, so concurrent readers do not race.
    if (handle == nullptr || buffer == nullptr || position < 0)
        return 0;

    const int fd = fileno (handle);
    auto* bytes = static_cast<char*> (buffer);
    std::size_t done = 0;
    while (done < count)
    {
        // pread may deliver less than asked: if 60 of 100 bytes arrive, the next call wants 40 at
        // position + 60.
        const auto n = ::pread (fd, bytes + done, count - done,
                                static_cast<off_t> (position) + static_cast<off_t> (done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file (0) or an error ends the loop; the caller sees only a short count.
        if (n <= 0)
            break;
        done += static_cast<std::size_t> (n);
    }
    return done;
}

std::unique_ptr<MorrowFile> MorrowFileFactory_stdio::open (const std::string& path, const char* mode)
{
    return std::unique_ptr<MorrowFile> (new (std::nothrow) MorrowFile_stdio (path, mode));
}
