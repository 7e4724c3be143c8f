/*
 * Wraps one C stream and reports most outcomes as a StatusResult. An open must come first: without
 * a stream, the reads and the seek fail instead of using a null handle. read, readLine and seek
 * share the stream's position, while readAt goes to the descriptor beneath and leaves that
 * position alone.
 */
#include "engine/PosixFileIO.h"

#include "platform/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

PosixFileIO::~PosixFileIO()
{
    close();
}

StatusResult PosixFileIO::FOpen (const std::string& path, const char* mode)
{
    if (handle != nullptr)
        return { StatusResult::E_FAIL, "File Already Opened" };

    handle = std::fopen (path.c_str(), mode);
    // Drops the size of a file opened earlier through this object; only openBinary measures a new
    // one.
    fileSize = -1;
    if (handle != nullptr)
        return {};

    // Taken at once, because building and logging the message may overwrite errno.
    const int error = errno;
    const std::string message = "PosixFileIO::FOpen failed: " + path + " " + std::strerror (error);
    juce::Logger::writeToLog (textFromUtf8 (message.c_str()));
    return { StatusResult::E_ACCESSDENIED, {} };
}

StatusResult PosixFileIO::openBinary (const std::string& path, const char* mode)
{
    auto result = FOpen (path, mode);
    if (handle == nullptr)
        return { StatusResult::E_FAIL, "Error Opening File" };

    if (fseeko (handle, 0, SEEK_END) == 0)
        fileSize = ftello (handle);
    // Measuring left the position at the end; without this the first read would find no bytes.
    std::rewind (handle);
    return result;
}

StatusResult PosixFileIO::read (void* buffer, std::size_t count)
{
    if (handle == nullptr)
        return { StatusResult::E_FAIL, "File Not Opened" };

    const auto done = std::fread (buffer, 1, count, handle);
    if (done == count)
        return {};
    // A short read at the end still leaves bytes in the buffer: asking for 100 with 40 left stores
    // 40 and returns endOfFile.
    if (std::feof (handle) != 0)
        return { StatusResult::endOfFile, {} };
    const int error = std::ferror (handle);
    return { error != 0 ? error : StatusResult::E_FAIL, "Error Reading From File" };
}

StatusResult PosixFileIO::readLine (char* buffer, std::size_t capacity)
{
    if (handle != nullptr && buffer != nullptr && capacity >= 2)
    {
        // fgets takes an int, so a larger capacity is clamped rather than wrapped.
        const int limit = capacity > static_cast<std::size_t> (INT_MAX) ? INT_MAX : static_cast<int> (capacity);
        if (std::fgets (buffer, limit, handle) != nullptr)
            return {};
    }
    return { StatusResult::E_FAIL, "Error Reading Line" };
}

int PosixFileIO::seek (std::int64_t offset, int origin)
{
    if (handle == nullptr)
        return -1;
    return fseeko (handle, static_cast<off_t> (offset), origin);
}

StatusResult PosixFileIO::readAt (std::int64_t position, void* buffer, std::size_t count)
{
    if (handle == nullptr)
        return { StatusResult::E_FAIL, "File Not Opened" };
    if (position < 0)
        return { StatusResult::E_FAIL, "Error Reading From File" };

    auto* bytes = static_cast<char*> (buffer);
    std::size_t done = 0;
    // pread may deliver less than asked: if 60 of 100 bytes arrive, the next pass asks for 40 at
    // position + 60.
    while (done < count)
    {
        const auto n = ::pread (fileno (handle), bytes + done, count - done,
                                static_cast<off_t> (position) + static_cast<off_t> (done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return { errno, "Error Reading From File" };
        if (n == 0)
            return { StatusResult::endOfFile, {} };
        done += static_cast<std::size_t> (n);
    }
    return {};
}

void PosixFileIO::close()
{
    if (handle != nullptr)
        std::fclose (handle);
    // Makes a second close do nothing, as when the destructor follows an explicit close.
    handle = nullptr;
}
