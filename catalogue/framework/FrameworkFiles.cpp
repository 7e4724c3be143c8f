/*
 * Wraps a C stdio stream as a T4File and joins outside names onto a folder after checking them.
 * DefaultT4PathHandler::openFile asks for reading through t4OpenFile, which calls whatever opener
 * the hook holds; by default that is openStdioFile, whose new object passes to the caller. Each
 * T4File_stdio holds at most one stream and closes it on destruction.
 */
#include "catalogue/framework/FrameworkFiles.h"

#include <algorithm>
#include <memory>

namespace Halden::T4M
{
T4File_stdio::~T4File_stdio()
{
    if (file != nullptr)
        std::fclose (file);
}

bool T4File_stdio::open (const char* path, bool forWriting)
{
    if (path == nullptr || file != nullptr)
        return false;

    file = std::fopen (path, forWriting ? "wb" : "rb");
    if (file == nullptr)
        return false;

    // The size measured here bounds later reads; a file opened for writing keeps size 0, so read
    // returns 0 bytes from it. A failed ftell gives -1, which the clamp turns into 0.
    if (! forWriting)
    {
        std::fseek (file, 0, SEEK_END);
        const long end = std::ftell (file);
        std::fseek (file, 0, SEEK_SET);
        size = (int32_t) std::clamp (end, 0L, (long) INT32_MAX);
    }

    return true;
}

bool T4File_stdio::seek (int32_t newPosition)
{
    position = newPosition;
    return file != nullptr && std::fseek (file, newPosition, SEEK_SET) == 0;
}

int32_t T4File_stdio::read (char* buffer, int32_t length)
{
    // Widened to 64 bits so that the subtraction cannot overflow, whatever position a seek has
    // stored. At position 90 of 100 bytes, a request for 32 is cut to 10.
    const int64_t wanted = std::min ((int64_t) length, (int64_t) size - position);

    if (file == nullptr || buffer == nullptr || wanted <= 0)
        return 0;

    position += (int32_t) wanted;
    return (int32_t) std::fread (buffer, 1, (size_t) wanted, file);
}

bool T4File_stdio::write (const char* buffer, int32_t length)
{
    position += length;

    if (file == nullptr || buffer == nullptr || length < 0)
        return false;

    return std::fwrite (buffer, 1, (size_t) length, file) == (size_t) length;
}

//==============================================================================
T4File* openStdioFile (const char* path, int forWriting)
{
    auto file = std::make_unique<T4File_stdio>();
    return file->open (path, forWriting != 0) ? file.release() : nullptr;
}

T4PathHandler* createDefaultPathHandler()
{
    return new DefaultT4PathHandler();
}

T4File* DefaultT4PathHandler::openFile (const char* path)
{
    return t4OpenFile (path, 0);
}

T4File* t4OpenFile (const char* path, int forWriting)
{
    const T4FileOpener opener = t4FileOpenerHook.load (std::memory_order_acquire);
    return opener != nullptr ? opener (path, forWriting) : nullptr;
}

//==============================================================================
std::string t4JoinPath (std::string_view folder, std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return {};

    for (const char c : name)
        if (c == '\\' || c == ':' || (unsigned char) c < 0x20 || c == 0x7f)
            return {};

    // The bound includes name.size() so that a trailing slash shows up as an empty component: for
    // "a/" start reaches 2, equal to the size, and the name is refused.
    for (size_t start = 0; start <= name.size();)
    {
        const size_t end = std::min (name.find ('/', start), name.size());
        const auto component = name.substr (start, end - start);

        if (component.empty() || component == "." || component == "..")
            return {};

        start = end + 1;
    }

    std::string joined (folder);
    if (! joined.empty() && joined.back() != '/')
        joined.push_back ('/');
    joined.append (name);
    return joined;
}
} // namespace Halden::T4M
