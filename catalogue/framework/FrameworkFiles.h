#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The framework reaches the file system only through these replaceable services: a file abstraction, a path
// handler that opens the files nodes ask for, and (DebugLog.h) the debug log. Each is reached through a
// process-wide hook that starts at the default, so a host of the framework can redirect it before any node runs.
namespace Halden::T4M
{
class T4File
{
public:
    virtual ~T4File() = default;
    virtual int32_t getSize() = 0;
    virtual int32_t getPosition() = 0;
    virtual bool seek (int32_t position) = 0;
    // Reads at most length bytes (never past the size measured at open); the number of bytes read.
    virtual int32_t read (char* buffer, int32_t length) = 0;
    // True when all length bytes were written; the position advances by length either way.
    virtual bool write (const char* buffer, int32_t length) = 0;
};

// A file on a C stdio stream.
class T4File_stdio : public T4File
{
public:
    T4File_stdio() = default;
    ~T4File_stdio() override;

    T4File_stdio (const T4File_stdio&) = delete;
    T4File_stdio& operator= (const T4File_stdio&) = delete;

    // Opens "rb" or "wb"; a file opened for reading has its size measured. False when the open fails.
    bool open (const char* path, bool forWriting);

    int32_t getSize() override { return size; }
    int32_t getPosition() override { return position; }
    bool seek (int32_t newPosition) override;
    int32_t read (char* buffer, int32_t length) override;
    bool write (const char* buffer, int32_t length) override;

private:
    int32_t position = 0;
    int32_t size = 0;
    std::FILE* file = nullptr;
};

class T4PathHandler
{
public:
    virtual ~T4PathHandler() = default;
    virtual bool reservedQuery() = 0;
    virtual T4File* openFile (const char* path) = 0;
    virtual void* reservedPointer() = 0;
};

// Opens every path read-only through t4OpenFile.
class DefaultT4PathHandler : public T4PathHandler
{
public:
    bool reservedQuery() override { return false; }
    T4File* openFile (const char* path) override;
    void* reservedPointer() override { return nullptr; }
};

using T4FileOpener = T4File* (*) (const char* path, int forWriting);
using T4PathHandlerFactory = T4PathHandler* (*) ();

// The default file opener: a new T4File_stdio (the caller deletes it), or null when the file cannot be opened.
T4File* openStdioFile (const char* path, int forWriting);
// The default path-handler factory: a new DefaultT4PathHandler (the caller deletes it).
T4PathHandler* createDefaultPathHandler();

inline std::atomic<T4FileOpener> t4FileOpenerHook { &openStdioFile };
inline std::atomic<T4PathHandlerFactory> t4PathHandlerFactoryHook { &createDefaultPathHandler };

// Opens through the current file-opener hook.
T4File* t4OpenFile (const char* path, int forWriting);

// folder + "/" + name, where name comes from outside (a node, a preset, a user) and must stay inside folder:
// an empty text when name is empty or absolute, has a "." or ".." component, an empty component, a backslash,
// a drive colon or a control character.
std::string t4JoinPath (std::string_view folder, std::string_view name);
} // namespace Halden::T4M
