/*
 * Gives read access to content files through PosixFileIO, with the checks made before opening. The
 * factory blanks a path outside the content folder, the constructor opens nothing for a blank
 * path, and the opened flag then makes each later call report false or 0. A refused path therefore
 * looks like a missing file: an object that isn't open, not a null pointer.
 */
#include "engine/QRXMorrowFile.h"

#include <cstring>
#include <filesystem>
#include <new>

namespace
{
bool isExistingFile (const std::string& path)
{
    std::error_code error;
    return ! path.empty() && std::filesystem::is_regular_file (std::filesystem::path (path), error);
}

bool isInsideFolder (const std::string& path, const std::string& folder)
{
    std::error_code error;
    // Resolves symbolic links and ".." first, so a path that leaves the folder through them is
    // compared by where it really leads.
    const auto file = std::filesystem::weakly_canonical (std::filesystem::path (path), error);
    if (error)
        return false;
    const auto root = std::filesystem::weakly_canonical (std::filesystem::path (folder), error);
    // An empty root has no components to compare and would otherwise match every path.
    if (error || root.empty())
        return false;

    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f)
    {
        if (r->empty())
            continue; // a trailing separator
        // Compares whole components: "/data/content2" is not inside "/data/content", though the
        // text begins alike.
        if (f == file.end() || *f != *r)
            return false;
    }
    return f != file.end();
}
} // namespace

QRXMorrowFile::QRXMorrowFile (const std::string& path, const char* mode)
{
    if (! isExistingFile (path) || mode == nullptr)
        return;

    if (std::strcmp (mode, "rb") == 0)
        opened = file.openBinary (path, mode).ok();
    else if (std::strcmp (mode, "r") == 0)
        opened = file.FOpen (path, mode).ok();
}

QRXMorrowFile::~QRXMorrowFile()
{
    file.close();
}

bool QRXMorrowFile::isOpen() const
{
    return opened;
}

std::int64_t QRXMorrowFile::size() const
{
    return opened ? file.size() : 0;
}

bool QRXMorrowFile::seek (std::int64_t position)
{
    return opened && file.seek (position, SEEK_SET) == 0;
}

std::size_t QRXMorrowFile::read (void* buffer, std::size_t count)
{
    // All or nothing: a short read returns 0, even if some bytes reached the buffer.
    return opened && file.read (buffer, count).ok() ? count : 0;
}

bool QRXMorrowFile::readLine (char* buffer, std::size_t capacity)
{
    return opened && file.readLine (buffer, capacity).ok();
}

std::size_t QRXMorrowFile::readAt (std::int64_t position, void* buffer, std::size_t count)
{
    return opened && file.readAt (position, buffer, count).ok() ? count : 0;
}

QRXMorrowFileFactory::QRXMorrowFileFactory (const ContentFolderProvider* folderProvider) : folders (folderProvider) {}

std::unique_ptr<MorrowFile> QRXMorrowFileFactory::open (const std::string& path, const char*)
{
    std::string allowed = path;
    if (folders != nullptr && ! isInsideFolder (path, folders->contentFolder()))
        allowed.clear(); // stays unopened
    return std::unique_ptr<MorrowFile> (new (std::nothrow) QRXMorrowFile (allowed, "rb"));
}
